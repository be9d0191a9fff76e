// Lumivane.dll as a file, read by PeImage: built for the machine of this test program, a DLL that
// exports its entry point as VSTPluginMain and main at one address and nothing else, imports only
// DLLs that Windows ships, and holds the editor's ten images as resources of type "PNG" with the
// bytes of the files in resources/, and carries the release's version record as Windows reads it.
// Then PeImage itself against damaged images: every damage is reported as such and nothing is
// read outside the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include <windows.h>

#include "tests/windows/PeImage.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pe::PeImage;
using pe::PeResource;

// Copies the text and lowercases it byte by byte, passing each byte through unsigned char so that
// bytes above 0x7f never reach std::tolower as negative values.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Lowercase hex digits after "0x", with no padding: 0x14c gives "0x14c" and 0x1278 gives "0x1278",
// the same spelling as the expected error texts and the summary line.
std::string hex(uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// The built DLL, read once; the summary line is printed when it is read. A machine that cannot
// run 32-bit programs examines the x86 DLL with the x64 program: LUMIVANE_EXAMINED_DLL names
// another DLL, and LUMIVANE_EXAMINED_MACHINE ("x86" or "x64") the machine it is built for.

std::string examinedPath() {
  // An unset or empty LUMIVANE_EXAMINED_DLL falls back to LUMIVANE_PLUGIN_PATH, the built DLL's
  // path fixed when this program is compiled.
  const char* path = std::getenv("LUMIVANE_EXAMINED_DLL");
  return path != nullptr && path[0] != '\0' ? path : LUMIVANE_PLUGIN_PATH;
}

// An explicit "x86" or "x64" wins. Any other value, or none, falls back to this program's own
// pointer width, so a 32-bit test program expects i386 and PE32.
bool expects32Bit() {
  const char* machine = std::getenv("LUMIVANE_EXAMINED_MACHINE");
  if (machine != nullptr && std::string(machine) == "x86") return true;
  if (machine != nullptr && std::string(machine) == "x64") return false;
  return sizeof(void*) == 4;
}

// Used only for the summary line. A machine other than the two known ones still shows its number
// in hex.
std::string machineName(uint16_t machine) {
  if (machine == PeImage::machineI386) return "i386 (0x14c)";
  if (machine == PeImage::machineAmd64) return "AMD64 (0x8664)";
  return "unknown (" + hex(machine) + ")";
}

// Prints a " type X:" header whenever a resource's type differs from the previous one, so a type
// whose resources are not adjacent gets its header again. No resources at all give " none",
// keeping the leading space after "; resources".
std::string resourceList(const PeImage& dll) {
  std::string list;
  std::string type;
  for (const PeResource& resource : dll.resources()) {
    if (resource.type.describe() != type) list += " type " + resource.type.describe() + ":";
    type = resource.type.describe();
    list += " " + resource.name.describe();
  }
  return list.empty() ? " none" : list;
}

// Printed once, so that a run shows what the reader found (machine, format, export names with
// their RVAs, imports, the delay-load count and resources) even when the checks that follow fail.
std::string summary(const PeImage& dll) {
  std::ostringstream line;
  line << "[dll] " << examinedPath() << ": machine " << machineName(dll.machine()) << ", "
       << (dll.isPe32Plus() ? "PE32+" : "PE32") << (dll.isDll() ? " DLL" : " program")
       << "; exports";
  for (const pe::PeExport& entry : dll.exports())
    line << " " << entry.name << "@" << hex(entry.rva);
  line << "; imports";
  for (const std::string& name : dll.importedDlls()) line << " " << name;
  line << "; delay-loaded " << dll.delayLoadedDlls().size() << "; resources" << resourceList(dll);
  return line.str();
}

// Either image is set and error is empty, or image is null and error holds the text of the
// exception that stopped the reading.
struct LoadedDll {
  std::unique_ptr<PeImage> image;
  std::string error;
};

// Every std::exception from reading becomes error text instead of escaping, because this runs
// inside the initialiser of a static during the first SetUp. The summary is printed only when the
// reading succeeds.
LoadedDll loadDll() {
  try {
    auto image = std::make_unique<PeImage>(PeImage::fromFile(examinedPath()));
    std::cout << summary(*image) << std::endl;
    return {std::move(image), ""};
  } catch (const std::exception& error) {
    return {nullptr, error.what()};
  }
}

// The file is read and the summary printed once per test program. Every LumivaneDll test shares
// this result, including its failure.
const LoadedDll& loadedDll() {
  static const LoadedDll dll = loadDll();
  return dll;
}

class LumivaneDll : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body, so dll() never dereferences a null image, and
  // the message shows why the reading failed.
  void SetUp() override { ASSERT_NE(loadedDll().image, nullptr) << loadedDll().error; }
  static const PeImage& dll() { return *loadedDll().image; }
};

// Reads the whole file in binary mode. A file that cannot be opened leaves the stream failed, so
// the iterator equals the end at once and the result is empty.
Bytes fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The bytes of resources/<id>-*.png, empty when there is no such file.
Bytes imageFileFor(int id) {
  // Takes the first match in directory order. The dash in the prefix keeps id 12 from matching
  // "128-….png". A missing resources folder makes directory_iterator throw, which fails the test.
  const std::filesystem::path folder = std::filesystem::path(LUMIVANE_SOURCE_DIR) / "resources";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(std::to_string(id) + "-", 0) == 0 && entry.path().extension() == ".png") {
      return fileBytes(entry.path());
    }
  }
  return {};
}

// x86 expects i386 and PE32; x64 expects AMD64 and PE32+.
TEST_F(LumivaneDll, IsADllForTheMachineItIsBuiltFor) {
  const bool is32Bit = expects32Bit();
  EXPECT_EQ(dll().machine(), is32Bit ? PeImage::machineI386 : PeImage::machineAmd64);
  EXPECT_EQ(dll().isPe32Plus(), !is32Bit);
  EXPECT_TRUE(dll().isDll());
}

TEST_F(LumivaneDll, ExportsVstPluginMainAndMainAtOneAddressOfCodeAndNothingElse) {
  const std::vector<pe::PeExport>& exports = dll().exports();
  // Asserted before exports[0] and exports[1] are indexed below.
  ASSERT_EQ(exports.size(), 2u);
  std::set<std::string> names;
  for (const pe::PeExport& entry : exports) names.insert(entry.name);
  EXPECT_EQ(names, (std::set<std::string>{"VSTPluginMain", "main"}));
  // Both names resolve to one address, and that address must pass isExecutable; the RVA is printed
  // when it does not.
  EXPECT_EQ(exports[0].rva, exports[1].rva);
  EXPECT_TRUE(dll().isExecutable(exports[0].rva)) << hex(exports[0].rva);
}

// msvcrt is the C runtime every Windows has; msimg32 is loaded at run time, never imported; the
// MinGW runtimes (libstdc++-6, libgcc_s, libwinpthread-1) and zlib1 are linked in.
TEST_F(LumivaneDll, ImportsOnlyDllsThatWindowsShips) {
  // Compared in lowercase because import tables spell DLL names in any case, as "KERNEL32.dll"
  // does in the small DLL below.
  const std::set<std::string> shipped = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                         "ole32.dll",    "shell32.dll", "msvcrt.dll"};
  std::set<std::string> imported;
  for (const std::string& name : dll().importedDlls()) {
    imported.insert(lowercase(name));
    // Each import is checked on its own, so every DLL outside the list gets its own failure naming
    // it.
    EXPECT_EQ(shipped.count(lowercase(name)), 1u) << name << " is not a DLL that Windows ships";
  }
  // Requiring kernel32.dll also fails an import list that was read as empty.
  EXPECT_EQ(imported.count("kernel32.dll"), 1u);
  // A delay-loaded DLL would be loaded at run time without appearing in importedDlls, so none is
  // allowed.
  EXPECT_THAT(dll().delayLoadedDlls(), ::testing::IsEmpty());
}

TEST_F(LumivaneDll, HoldsTheTenImagesAsPngResourcesWithTheBytesOfTheirFiles) {
  std::vector<int> ids;
  for (const PeResource& resource : dll().resources()) {
    // Only resources of type "PNG" with numeric ids are compared; every other resource is skipped.
    if (resource.type.text != "PNG" || resource.name.isText()) continue;
    ids.push_back(resource.name.id);
    const Bytes file = imageFileFor(resource.name.id);
    // Stops at the first PNG resource with no file, before an empty byte vector is compared.
    ASSERT_FALSE(file.empty()) << "no resources/" << resource.name.id << "-*.png";
    // EXPECT_TRUE on == reports only the id, where EXPECT_EQ would print both byte vectors in
    // full.
    EXPECT_TRUE(dll().bytesOf(resource) == file) << resource.name.id;
  }
  // Sorted because the test does not depend on the order the reader lists resources in. A
  // duplicated id shows up as a repeat and fails the comparison.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{128, 129, 130, 131, 132, 133, 134, 135, 136, 137}));
}

// Windows' own reading of the version record, as Explorer's properties and installers read it.
std::string versionText(const std::vector<char>& record, const std::string& name) {
  // Looks only in the string table keyed 040904B0 (US English, Unicode code page). A missing name
  // or a zero length gives "", so the EXPECT_EQ shows an empty value instead of reading a null
  // pointer.
  void* value = nullptr;
  UINT length = 0;
  const std::string path = "\\StringFileInfo\\040904B0\\" + name;
  if (VerQueryValueA(record.data(), path.c_str(), &value, &length) == 0 || length == 0) return "";
  // value points at a NUL-terminated string inside record, so the copy stops at that NUL.
  return std::string(static_cast<const char*>(value));
}

TEST_F(LumivaneDll, CarriesTheReleaseVersionRecord) {
  const std::string path = examinedPath();
  DWORD ignored = 0;
  // A size of 0 means the file has no version record. The handle argument must be given even
  // though it is not used.
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version record in " << path;
  std::vector<char> record(size);
  ASSERT_NE(GetFileVersionInfoA(path.c_str(), 0, size, record.data()), 0);

  EXPECT_EQ(versionText(record, "FileVersion"), LUMIVANE_VERSION);
  EXPECT_EQ(versionText(record, "ProductVersion"), LUMIVANE_VERSION);
  EXPECT_EQ(versionText(record, "ProductName"), "Lumivane");
  EXPECT_EQ(versionText(record, "CompanyName"), "Velmora");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root path "\\" yields the fixed-size VS_FIXEDFILEINFO block instead of a string.
  ASSERT_NE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length), 0);
  // Builds major.minor.patch from the two words of dwFileVersionMS and the high word of
  // dwFileVersionLS: MS 0x00010002 with LS 0x00030000 gives "1.2.3". The low word of LS is not
  // compared.
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, LUMIVANE_VERSION);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
}

// PeImage against a small PE32 DLL built byte by byte: one section that holds an export
// directory (two names for one function), an import of KERNEL32.dll, a delay-loaded MSIMG32.dll
// and a resource tree with one resource "PNG"/128.

namespace layout {
// e_lfanew at 0x3c points here. The COFF header follows the 4-byte "PE\0\0" at 0x44, and the
// optional header follows the 20-byte COFF header at 0x58.
constexpr uint32_t peOffset = 0x40;
constexpr uint32_t coff = peOffset + 4;
constexpr uint32_t optional = coff + 20;
// PE32 keeps its data directories 96 bytes into the optional header, at 0xb8.
constexpr uint32_t directories = optional + 96;
// 96 bytes plus 16 directories of 8 bytes each gives 224 (0xe0), so the one section header starts
// at 0x58 + 0xe0 = 0x138.
constexpr uint32_t optionalSize = 96 + 16 * 8;
constexpr uint32_t sectionHeader = optional + optionalSize;
// The section's data runs from file offset 0x200 to 0x480, the whole file, and is mapped at RVAs
// 0x1000 to 0x1280.
constexpr uint32_t sectionFileOffset = 0x200;
constexpr uint32_t sectionRva = 0x1000;
constexpr uint32_t sectionSize = 0x280;
constexpr uint32_t imageBase = 0x10000000;
// An RVA inside the section that the single exported function points at. The test below expects it
// back unchanged for both names.
constexpr uint32_t exportedFunction = 0x1100;

// Offsets in the section.
constexpr uint32_t exports = 0x000;
// The 40-byte export directory at 0x000 ends before its tables start. Each structure gets its own
// slot, so no write overlaps another.
constexpr uint32_t exportFunctions = 0x040;
constexpr uint32_t exportNames = 0x050;
constexpr uint32_t exportOrdinals = 0x060;
constexpr uint32_t dllName = 0x080;
constexpr uint32_t firstName = 0x090;
constexpr uint32_t secondName = 0x098;
constexpr uint32_t imports = 0x0c0;
constexpr uint32_t importName = 0x100;
// The 64-byte delay-load directory holds two 32-byte descriptors: one real one, and the zero one
// that ends the list.
constexpr uint32_t delayImports = 0x140;
constexpr uint32_t delayImportName = 0x180;
// The resource tree takes the last 0x80 bytes and ends exactly at sectionSize (0x280).
constexpr uint32_t resources = 0x200;

// Offsets in the resource tree, which count from its start.
constexpr uint32_t typeDirectory = 0x00;
// Each directory is a 16-byte header plus one 8-byte entry, which is 0x18 bytes, so the levels
// follow one another at 0x18 steps.
constexpr uint32_t nameDirectory = 0x18;
constexpr uint32_t languageDirectory = 0x30;
constexpr uint32_t dataEntry = 0x48;
constexpr uint32_t typeName = 0x60;
constexpr uint32_t resourceData = 0x70;
// The high bit of an entry's offset marks a subdirectory, and of a name field a name string, as in
// the PE resource format.
constexpr uint32_t subdirectory = 0x80000000;
}  // namespace layout

// Worked example: resourceFileOffset(dataEntry) = 0x200 + 0x200 + 0x48 = 0x448, and
// rvaOf(resources + resourceData) = 0x1270.
uint32_t fileOffset(uint32_t inSection) { return layout::sectionFileOffset + inSection; }
uint32_t rvaOf(uint32_t inSection) { return layout::sectionRva + inSection; }
uint32_t resourceFileOffset(uint32_t inTree) { return fileOffset(layout::resources + inTree); }

// Writes little-endian. at() throws out_of_range when a write would land past the buffer, so a
// layout mistake fails loudly instead of corrupting memory.
void put16(Bytes& bytes, uint32_t at, uint16_t value) {
  bytes.at(at) = uint8_t(value);
  bytes.at(at + 1) = uint8_t(value >> 8);
}

void put32(Bytes& bytes, uint32_t at, uint32_t value) {
  put16(bytes, at, uint16_t(value));
  put16(bytes, at + 2, uint16_t(value >> 16));
}

// Writes no terminator and does no bounds check. Strings end with a NUL only because smallDll
// zero-fills the buffer.
void putText(Bytes& bytes, uint32_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), bytes.begin() + at);
}

// Directory index 13 lands at 0xb8 + 13 × 8 = 0x120.
void putDirectory(Bytes& bytes, uint32_t index, uint32_t rva, uint32_t size) {
  put32(bytes, layout::directories + index * 8, rva);
  put32(bytes, layout::directories + index * 8 + 4, size);
}

// Writes the section count at coff + 2, the optional header's size at coff + 16, ImageBase at
// optional + 28 and the directory count (16) at optional + 92. In the section header it writes the
// virtual size at +8, the RVA at +12, the raw size at +16 and the raw offset at +20.
void putHeaders(Bytes& bytes) {
  using namespace layout;
  putText(bytes, 0, "MZ");
  put32(bytes, 0x3c, peOffset);
  putText(bytes, peOffset, "PE");
  put16(bytes, coff, PeImage::machineI386);
  put16(bytes, coff + 2, 1);
  put16(bytes, coff + 16, optionalSize);
  put16(bytes, coff + 18, 0x2102);  // DLL, 32-bit machine, executable image
  // The PE32 magic. The damage list replaces it with 0x107 to check that an unknown magic is
  // rejected.
  put16(bytes, optional, 0x10b);
  put32(bytes, optional + 28, imageBase);
  put32(bytes, optional + 92, 16);
  putDirectory(bytes, 0, rvaOf(exports), 40);
  putDirectory(bytes, 1, rvaOf(imports), 40);
  putDirectory(bytes, 2, rvaOf(resources), 0x80);
  putDirectory(bytes, 13, rvaOf(delayImports), 64);
  putText(bytes, sectionHeader, ".data");
  put32(bytes, sectionHeader + 8, sectionSize);
  put32(bytes, sectionHeader + 12, sectionRva);
  put32(bytes, sectionHeader + 16, sectionSize);
  put32(bytes, sectionHeader + 20, sectionFileOffset);
  put32(bytes, sectionHeader + 36, 0xc0000040);  // initialised data, read, write
}

// Offsets 12 to 36 of the export directory hold the DLL name, the ordinal base, the two counts and
// the three table RVAs. With base 1, function index 0 is reported as ordinal 1.
void putExports(Bytes& bytes) {
  using namespace layout;
  put32(bytes, fileOffset(exports) + 12, rvaOf(dllName));
  put32(bytes, fileOffset(exports) + 16, 1);  // ordinal base
  put32(bytes, fileOffset(exports) + 20, 1);  // functions
  put32(bytes, fileOffset(exports) + 24, 2);  // names
  put32(bytes, fileOffset(exports) + 28, rvaOf(exportFunctions));
  put32(bytes, fileOffset(exports) + 32, rvaOf(exportNames));
  put32(bytes, fileOffset(exports) + 36, rvaOf(exportOrdinals));
  put32(bytes, fileOffset(exportFunctions), exportedFunction);
  put32(bytes, fileOffset(exportNames), rvaOf(firstName));
  put32(bytes, fileOffset(exportNames) + 4, rvaOf(secondName));
  putText(bytes, fileOffset(dllName), "test.dll");
  putText(bytes, fileOffset(firstName), "alpha");
  putText(bytes, fileOffset(secondName), "beta");
  // Both ordinal-table entries stay 0: the two names share function 0.
}

// The 40-byte import directory holds two 20-byte descriptors. +12 is the name RVA, and the
// zero-filled second descriptor ends the list.
void putImports(Bytes& bytes) {
  // One descriptor; the all-zero one after it ends the list.
  put32(bytes, fileOffset(layout::imports) + 12, rvaOf(layout::importName));
  putText(bytes, fileOffset(layout::importName), "KERNEL32.dll");
  // One delay-load descriptor that gives its name as an RVA (attribute bit 0), then the end.
  put32(bytes, fileOffset(layout::delayImports), 1);
  put32(bytes, fileOffset(layout::delayImports) + 4, rvaOf(layout::delayImportName));
  putText(bytes, fileOffset(layout::delayImportName), "MSIMG32.dll");
}

// At each directory level, +12 counts named entries and +14 counts id entries. Each entry holds a
// name or id at +16 and an offset at +20, counted from the tree's start.
void putResources(Bytes& bytes) {
  using namespace layout;
  put16(bytes, resourceFileOffset(typeDirectory) + 12, 1);  // one named entry
  put32(bytes, resourceFileOffset(typeDirectory) + 16, subdirectory | typeName);
  put32(bytes, resourceFileOffset(typeDirectory) + 20, subdirectory | nameDirectory);
  put16(bytes, resourceFileOffset(nameDirectory) + 14, 1);  // one id entry
  put32(bytes, resourceFileOffset(nameDirectory) + 16, 128);
  put32(bytes, resourceFileOffset(nameDirectory) + 20, subdirectory | languageDirectory);
  put16(bytes, resourceFileOffset(languageDirectory) + 14, 1);
  put32(bytes, resourceFileOffset(languageDirectory) + 16, 0x409);
  put32(bytes, resourceFileOffset(languageDirectory) + 20, dataEntry);
  // Unlike the tree's links, a data entry holds an RVA (0x1270 here), followed by the data's size.
  put32(bytes, resourceFileOffset(dataEntry), rvaOf(resources + resourceData));
  put32(bytes, resourceFileOffset(dataEntry) + 4, 4);
  // A resource name is a count of UTF-16 units (3) followed by the letters in UTF-16LE, with no
  // terminator.
  put16(bytes, resourceFileOffset(typeName), 3);
  putText(bytes, resourceFileOffset(typeName) + 2, std::string("P\0N\0G\0", 6));
  // The first four bytes of a PNG signature. Its size of 4 is what the test and bytesOf expect.
  putText(bytes, resourceFileOffset(resourceData), "\x89PNG");
}

// The buffer is 0x480 zero bytes. Every field that is not put stays 0, which also ends the import
// lists and the strings.
Bytes smallDll() {
  Bytes bytes(layout::sectionFileOffset + layout::sectionSize, 0);
  putHeaders(bytes);
  putExports(bytes);
  putImports(bytes);
  putResources(bytes);
  return bytes;
}

// Both names share function 0 and so report ordinal 1 and RVA 0x1100. 0x409 is the language id
// given to the one resource.
TEST(PeImageReading, ReadsMachineExportsImportsAndResourcesOfASmallDll) {
  const PeImage image(smallDll());
  EXPECT_EQ(image.machine(), PeImage::machineI386);
  EXPECT_TRUE(image.isDll());
  EXPECT_FALSE(image.isPe32Plus());
  ASSERT_EQ(image.exports().size(), 2u);
  EXPECT_EQ(image.exports()[0].name, "alpha");
  EXPECT_EQ(image.exports()[1].name, "beta");
  for (const pe::PeExport& entry : image.exports()) {
    EXPECT_EQ(entry.ordinal, 1u);
    EXPECT_EQ(entry.rva, layout::exportedFunction);
  }
  EXPECT_EQ(image.importedDlls(), std::vector<std::string>{"KERNEL32.dll"});
  EXPECT_EQ(image.delayLoadedDlls(), std::vector<std::string>{"MSIMG32.dll"});
  ASSERT_EQ(image.resources().size(), 1u);
  const PeResource& resource = image.resources()[0];
  EXPECT_EQ(resource.type.text, "PNG");
  EXPECT_FALSE(resource.name.isText());
  EXPECT_EQ(resource.name.id, 128);
  EXPECT_EQ(resource.language, 0x409);
  EXPECT_EQ(image.bytesOf(resource), (Bytes{0x89, 'P', 'N', 'G'}));
}

// Each damage is applied to a fresh copy of smallDll. reported is matched as a substring of the
// error message.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* reported;  // text the error message contains
};

// Worked example for "import descriptor at the section's end": rvaOf(0x280 − 8) = 0x1278, and a
// 20-byte descriptor there would end at 0x128c, past the section's end at 0x1280, hence the
// expected text.
std::vector<Damage> damages() {
  using namespace layout;
  // For the delay-load damage, directory 13 is pointed at the import descriptors. Their attribute
  // word is 0, so the name is taken as an address, and its value 0 lies below the image base
  // 0x10000000.
  const uint32_t lastSectionByte = sectionSize - 1;
  return {
      {"empty file", [](Bytes& b) { b.clear(); }, "DOS header"},
      {"no MZ", [](Bytes& b) { put16(b, 0, 0); }, "no MZ signature"},
      {"PE offset past the end", [](Bytes& b) { put32(b, 0x3c, 0xfffffff0); }, "PE signature at"},
      {"no PE signature", [](Bytes& b) { put16(b, peOffset, 0); }, "no PE signature"},
      {"unknown optional header", [](Bytes& b) { put16(b, optional, 0x107); }, "neither PE32"},
      {"optional header too short", [](Bytes& b) { put16(b, coff + 16, 64); }, "too short"},
      {"more data directories than fit", [](Bytes& b) { put32(b, optional + 92, 17); },
       "do not fit"},
      {"section table past the end", [](Bytes& b) { put16(b, coff + 2, 0xffff); }, "section table"},
      {"section data past the end", [](Bytes& b) { put32(b, sectionHeader + 16, 0x10000); },
       "raw data of section .data"},
      {"export directory in no section", [](Bytes& b) { putDirectory(b, 0, 0x9000, 40); },
       "export directory at RVA 0x9000 lies in no section"},
      {"export address table past the section",
       [](Bytes& b) { put32(b, fileOffset(exports) + 20, 0x1000000); }, "export address table"},
      {"export name in no section", [](Bytes& b) { put32(b, fileOffset(exportNames), 0x50000); },
       "export name at RVA 0x50000"},
      {"export ordinal beyond the functions",
       [](Bytes& b) { put16(b, fileOffset(exportOrdinals) + 2, 5); }, "refers to function 5 of 1"},
      {"export name without its NUL",
       [=](Bytes& b) {
         // Puts a non-NUL byte at 0x27f and points the second export name there, so the name runs
         // to the section's end without a terminator.
         b.at(fileOffset(lastSectionByte)) = 'x';
         put32(b, fileOffset(exportNames) + 4, rvaOf(lastSectionByte));
       },
       "has no terminating NUL"},
      {"import descriptor at the section's end",
       [](Bytes& b) { putDirectory(b, 1, rvaOf(sectionSize - 8), 40); },
       "import descriptor at RVA 0x1278 (20 bytes) runs past the end of section .data"},
      {"import name in no section", [](Bytes& b) { put32(b, fileOffset(imports) + 12, 0x70000); },
       "imported DLL name at RVA 0x70000 lies in no section"},
      {"delay-load name as an address below the image",
       [](Bytes& b) { putDirectory(b, 13, rvaOf(imports), 64); }, "lies outside the image"},
      {"resource entries past the section",
       [](Bytes& b) { put16(b, resourceFileOffset(typeDirectory) + 14, 0xffff); },
       "resource type directory entries"},
      {"resource directory in no section",
       [](Bytes& b) {
         // An offset of 0x7ffff000 from the tree's start lands far past every section.
         put32(b, resourceFileOffset(typeDirectory) + 20, subdirectory | 0x7ffff000);
       },
       "resource name directory at RVA"},
      {"resource type name longer than the section",
       [](Bytes& b) { put16(b, resourceFileOffset(typeName), 0x4000); }, "resource name at RVA"},
      {"resource type pointing at data",
       [](Bytes& b) { put32(b, resourceFileOffset(typeDirectory) + 20, nameDirectory); },
       "has no name directory"},
      {"resource id wider than 16 bits",
       [](Bytes& b) { put32(b, resourceFileOffset(nameDirectory) + 16, 0x10080); },
       "does not fit 16 bits"},
      {"resource language looping back to the type directory",
       [](Bytes& b) {
         // Makes the language level link back to the type directory as a subdirectory, a loop that
         // must be rejected as not being language data.
         put32(b, resourceFileOffset(languageDirectory) + 20, subdirectory | typeDirectory);
       },
       "not a language id with data"},
      {"resource data past the section",
       [](Bytes& b) { put32(b, resourceFileOffset(dataEntry) + 4, 0x10000); },
       "resource \"PNG\"/128 data"},
  };
}

// SCOPED_TRACE names the damage in any failure. Only runtime_error is caught, so any other
// exception escapes and fails the test.
TEST(PeImageReading, ReportsEachDamageSayingWhatIsOutOfPlace) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.what);
    Bytes bytes = smallDll();
    damage.apply(bytes);
    try {
      PeImage image(bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(damage.reported));
    }
  }
}

// Every prefix from 0 to 0x47f bytes must throw. This includes cutting only trailing zeros,
// because the section header declares raw data up to 0x480.
TEST(PeImageReading, RejectsEveryTruncationOfTheFile) {
  const Bytes whole = smallDll();
  for (size_t length = 0; length < whole.size(); ++length) {
    // The cast to ptrdiff_t gives the iterator arithmetic a signed offset.
    const Bytes truncated(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    EXPECT_THROW(PeImage image(truncated), std::runtime_error) << length << " bytes";
  }
}

// Any one byte set to any of a few values is either read, with every resource's bytes at hand,
// or rejected with a runtime_error: no other exception and no crash.
TEST(PeImageReading, ReadsOrRejectsTheFileWithAnyOneByteChanged) {
  // 0x480 offsets times 4 values makes 4608 variants. A runtime_error is swallowed; any other
  // exception or a crash fails the test.
  const Bytes whole = smallDll();
  for (size_t offset = 0; offset < whole.size(); ++offset) {
    for (uint8_t value : {0x00, 0x7f, 0x80, 0xff}) {
      Bytes changed = whole;
      changed[offset] = value;
      try {
        const PeImage image(changed);
        for (const PeResource& resource : image.resources()) {
          // For every resource the reader accepts, bytesOf must yield exactly the declared size.
          // The unary + prints the byte as a number instead of a character.
          EXPECT_EQ(image.bytesOf(resource).size(), resource.size) << offset << " " << +value;
        }
      } catch (const std::runtime_error&) {
      }
    }
  }
}

}  // namespace
