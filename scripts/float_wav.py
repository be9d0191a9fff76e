"""32-bit float WAV files for the project's scripts: the test signals they write and the renders
they read back. lumivane-render writes float output as WAVE_FORMAT_EXTENSIBLE, whose subformat
code is read as the format."""

import struct

FLOAT = 3
EXTENSIBLE = 0xFFFE


def write_mono(path, samples, rate):
    """Writes `samples` as a mono 32-bit float WAV file at `rate` Hz."""
    data = struct.pack(f"<{len(samples)}f", *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16,
                         FLOAT, 1, rate, rate * 4, 4, 32, b"data", len(data))
    with open(path, "wb") as wav:
        wav.write(header + data)


def read_channels(path):
    """The channels of a 32-bit float WAV file, each a list of samples; ValueError otherwise."""
    with open(path, "rb") as wav:
        data = wav.read()
    offset, code, channels, samples = 12, None, 0, None
    while offset + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, offset)
        if chunk == b"fmt ":
            code, channels = struct.unpack_from("<HH", data, offset + 8)
            if code == EXTENSIBLE:
                code = struct.unpack_from("<H", data, offset + 8 + 24)[0]
        elif chunk == b"data":
            samples = struct.unpack_from(f"<{size // 4}f", data, offset + 8)
        offset += 8 + size + (size & 1)
    if code != FLOAT or channels == 0 or samples is None:
        raise ValueError(f"{path} is no 32-bit float WAV file (format {code})")
    return [list(samples[channel::channels]) for channel in range(channels)]
