/*
 * Reads a program's arguments one at a time. next() splits the current argument into an option
 * name and an inline value. The take functions then use that inline value or consume the following
 * argument, so they only make sense after next() has returned true.
 */
#include "hostkit/CommandLineArguments.h"

#include <cerrno>
#include <cstdlib>

#include "hostkit/ArgumentError.h"

namespace hostkit {

bool CommandLineArguments::next() {
  // position starts at 0, so the first call moves to argv[1] and the program name in argv[0] is
  // never read as an argument.
  if (position + 1 >= count) return false;
  current = values[++position];
  std::size_t equals = current.find('=');
  // Only a long option carries an inline value; "-o=x" and file names with '=' stay whole.
  hasInlineValue = current.rfind("--", 0) == 0 && equals != std::string::npos;
  optionName = hasInlineValue ? current.substr(0, equals) : current;
  inlineValue = hasInlineValue ? current.substr(equals + 1) : std::string();
  return true;
}

std::string CommandLineArguments::takeValue() {
  if (hasInlineValue) return inlineValue;
  if (position + 1 >= count) throw ArgumentError(optionName + " needs a value");
  // Taking the next argument advances position, so the following next() skips the value.
  return values[++position];
}

void CommandLineArguments::takeNoValue() const {
  if (hasInlineValue) throw ArgumentError(optionName + " takes no value");
}

std::uint64_t CommandLineArguments::takeWholeNumber(std::uint64_t low, std::uint64_t high) {
  std::string option = optionName;
  return parseWholeNumber(option, takeValue(), low, high);
}

std::uint64_t parseWholeNumber(const std::string& option, const std::string& text,
                               std::uint64_t low, std::uint64_t high) {
  // errno is cleared so that only this call's overflow counts: "18446744073709551616" sets ERANGE
  // and is refused.
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // strtoull would take a sign, and wrap a minus round to a huge number.
  bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  // With low 1, "007" gives 7, while "", "+5", "-1" and "5x" fail digitsOnly.
  if (!digitsOnly || *end != '\0' || errno != 0 || value < low || value > high)
    throw ArgumentError(option + " needs a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not '" + text + "'");
  return value;
}

}  // namespace hostkit
