// InvalidStringException, raised for text that cannot become a string.
#pragma once

#include <Lexica/LexicaExport.h>

#include <stdexcept>
#include <string>

namespace JXV {

// Raised for text that cannot become a string. Deliberately not a BaseException:
// it carries only its message and is thrown without logging.
class JXV_LEXICA_EXPORT InvalidStringException : public std::runtime_error
{
public:
    explicit InvalidStringException(const std::string& message);
    ~InvalidStringException() override;
};

} // namespace JXV
