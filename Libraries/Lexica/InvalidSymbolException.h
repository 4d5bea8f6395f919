// InvalidSymbolException, raised when a text given to a UniSymbol is not exactly one symbol.
#pragma once

#include <Lexica/LexicaExport.h>

#include <stdexcept>
#include <string>

namespace JXV {

// Raised when a text given to a UniSymbol is not exactly one symbol.
class JXV_LEXICA_EXPORT InvalidSymbolException : public std::runtime_error
{
public:
    explicit InvalidSymbolException(const std::string& message);
    ~InvalidSymbolException() override;
};

} // namespace JXV
