#pragma once
#include <cstdint>
#include <string>

namespace hostkit {

// Walks a program's arguments the way lumivane-render and lumivane-validate read them: an option
// takes its value from "--name=value" or from the next argument. The reading functions throw
// ArgumentError with a one-line reason that names the option.
class CommandLineArguments {
 public:
  CommandLineArguments(int argc, char** argv) : count(argc), values(argv) {}

  // Moves to the next argument; false after the last one.
  bool next();
  // The argument as given, and its option name without an inline "=value".
  const std::string& argument() const { return current; }
  const std::string& name() const { return optionName; }
  // True for an argument that starts with '-' and is more than "-" alone.
  bool isOption() const { return current.size() > 1 && current[0] == '-'; }

  // The option's value: the inline one, else the next argument.
  std::string takeValue();
  // Refuses an inline value for an option that takes none.
  void takeNoValue() const;
  // The option's value as a whole number from low to high (decimal digits only).
  std::uint64_t takeWholeNumber(std::uint64_t low, std::uint64_t high);

 private:
  int count;
  char** values;
  int position = 0;
  std::string current;
  std::string optionName;
  std::string inlineValue;
  bool hasInlineValue = false;
};

// `text` as a whole number from low to high, in decimal digits; throws ArgumentError naming
// `option` otherwise.
std::uint64_t parseWholeNumber(const std::string& option, const std::string& text,
                               std::uint64_t low, std::uint64_t high);

}  // namespace hostkit
