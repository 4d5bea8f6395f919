#include <Core/StandardOutput.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>

#include <fcntl.h>
#include <unistd.h>

namespace JXV {

namespace {

// A stream buffer over a descriptor: full pieces and every flush go out with write(), the first
// failure's errno is kept and what follows is dropped.
class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer(int descriptor) : m_descriptor(descriptor) { setp(m_bytes.data(), m_bytes.data() + m_bytes.size()); }

    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!writeOut())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeOut() ? 0 : -1; }

private:
    bool writeOut()
    {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (m_error == 0 && left > 0) {
            const ssize_t written = ::write(m_descriptor, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written < 0 ? errno : EIO;
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
        return m_error == 0;
    }

    int m_descriptor;
    std::array<char, 1 << 14> m_bytes{};
    int m_error = 0;
};

DescriptorBuffer& standardOutputBuffer()
{
    static DescriptorBuffer buffer(STDOUT_FILENO);
    return buffer;
}

// A closed descriptor gets /dev/null opened for reading: writes to it fail with EBADF, as they would
// have, reads end at once, and its number is taken.
void holdIfClosed(int descriptor)
{
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
        return;
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != descriptor) {
        ::dup2(held, descriptor);
        ::close(held);
    }
}

} // namespace

void guardStandardStreams()
{
    holdIfClosed(STDIN_FILENO);
    holdIfClosed(STDOUT_FILENO);
    holdIfClosed(STDERR_FILENO);
    std::signal(SIGPIPE, SIG_IGN);
    std::cout.rdbuf(&standardOutputBuffer());
}

QString standardOutputProblem()
{
    std::cout.flush();
    if (std::cout.rdbuf() != &standardOutputBuffer())
        return std::cout ? QString() : QStringLiteral("the write failed");
    const int error = standardOutputBuffer().error();
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace JXV
