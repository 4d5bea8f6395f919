/*
 * Defines both text exceptions out of line: the constructors hand the message to
 * std::runtime_error, and the destructors anchor each vtable here.
 */
#include <Lexica/InvalidStringException.h>
#include <Lexica/InvalidSymbolException.h>

namespace JXV {

InvalidStringException::InvalidStringException(const std::string& message) : std::runtime_error(message) {}
InvalidStringException::~InvalidStringException() = default;

InvalidSymbolException::InvalidSymbolException(const std::string& message) : std::runtime_error(message) {}
InvalidSymbolException::~InvalidSymbolException() = default;

} // namespace JXV
