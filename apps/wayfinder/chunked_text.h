#pragma once
// Text that a worker makes for the calling thread to write out, kept in fixed-size chunks: a
// large unit's outline then never doubles a string (copying it and faulting in fresh pages each
// time), and the chunks of one file are reused by the allocator for the next.
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

namespace wf::cli {

class TChunkedText : public std::streambuf {
public:
    TChunkedText() = default;
    TChunkedText(TChunkedText&&) = default;
    TChunkedText& operator=(TChunkedText&&) = default;

    // Writes everything written so far to `out`.
    void WriteTo(std::ostream& out) const {
        for (size_t i = 0; i < chunks_.size(); ++i)
            out.write(chunks_[i].get(),
                      i + 1 < chunks_.size() ? std::streamsize(ChunkSize) : pptr() - pbase());
    }

protected:
    int_type overflow(int_type c) override {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
        setp(chunks_.back().get(), chunks_.back().get() + ChunkSize);
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    // Below the allocator's size for pages of their own, so freed chunks are handed out again.
    static constexpr size_t ChunkSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> chunks_;
};

} // namespace wf::cli
