// WholeLineOutput, standard output that ends with a whole line, also after a job stopped mid-line.
#pragma once

// Standard output as the host leaves it: whatever a job printed ends with a whole line, also when
// the job stopped in the middle of one (an error thrown while a line was being printed).

#include <ostream>
#include <streambuf>

namespace JXV::Host {

// Passes everything written to the stream on to its buffer and remembers whether the last character
// ended a line; ending the stream's last line is the destructor's work, which also gives the stream
// its buffer back.
class WholeLineOutput : public std::streambuf
{
public:
    explicit WholeLineOutput(std::ostream& stream) : m_stream(stream), m_target(stream.rdbuf(this)) {}
    WholeLineOutput(const WholeLineOutput&) = delete;
    WholeLineOutput& operator=(const WholeLineOutput&) = delete;
    ~WholeLineOutput() override
    {
        if (m_lineOpen)
            m_target->sputc('\n');
        m_stream.rdbuf(m_target);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        m_lineOpen = traits_type::to_char_type(c) != '\n';
        return m_target->sputc(traits_type::to_char_type(c));
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (count > 0)
            m_lineOpen = text[count - 1] != '\n';
        return m_target->sputn(text, count);
    }

    int sync() override { return m_target->pubsync(); }

private:
    std::ostream& m_stream;
    std::streambuf* m_target;
    bool m_lineOpen = false;
};

} // namespace JXV::Host
