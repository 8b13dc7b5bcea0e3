// G-code line text: words, numbers and feed words gathered into one buffer and handed on in
// chunks of whole lines.
#include "cnc/gcodelines.h"

#include <charconv>
#include <cmath>

#include "cnc/fixedformat.h"
#include "files/safefile.h"
#include "vcl/sysutils.h"

namespace {

const char* const LongWords[] = {"G00", "G01", "G02", "G03", "G04", "M03", "M04", "M05", "M02"};
const char* const ShortWords[] = {"G0", "G1", "G2", "G3", "G4", "M3", "M4", "M5", "M2"};

// Text is handed on once it reaches this size.
constexpr std::size_t ChunkSize = 1 << 16;

} // namespace

GCodeLines::GCodeLines(const GCodeSettings& settings, const GCodeSink& sink)
    : s_(settings), sink_(sink), words_(settings.shortgwords != 0 ? ShortWords : LongWords) {
    out_.reserve(ChunkSize + 1024);
}

void GCodeLines::begin() {
    if (s_.issuelinenumbers) {
        out_ += 'N';
        integer(block_);
        out_ += ' ';
    }
}

void GCodeLines::end() {
    out_ += '\n';
    block_ += 10;
    if (out_.size() >= ChunkSize) {
        flush();
    }
}

void GCodeLines::word(GCodeWord w) {
    out_ += words_[static_cast<int>(w)];
}

void GCodeLines::integer(int64_t v) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out_.append(buffer, r.ptr);
}

void GCodeLines::fixed(double v) {
    char buffer[FixedTextMax];
    out_.append(buffer, FormatFixed6(v, buffer));
}

void GCodeLines::line(const char* t) {
    begin();
    text(t);
    end();
}

void GCodeLines::line(GCodeWord w) {
    begin();
    word(w);
    end();
}

void GCodeLines::spindleStart() {
    begin();
    word(s_.spindlerpm >= 0 ? GCodeWord::SpindleCw : GCodeWord::SpindleCcw);
    text(" S");
    integer(s_.spindlerpm);
    end();
    begin();
    word(GCodeWord::Dwell);
    text(" P2.0");
    end();
}

void GCodeLines::feed(double rate, double unit) {
    suffix_.clear();
    if (s_.issuefeedrate != 1 || !(rate > 0.0)) {
        return;
    }
    const double value = rate * unit;
    if (s_.feedsameline) {
        // A file has three rates at most: each one's text is made once.
        for (const auto& word : feedwords_) {
            if (word.first == value) {
                suffix_ = word.second;
                return;
            }
        }
        suffix_ = " F" + FloatToStr(std::trunc(value * 1000000.0) / 1000000.0);
        feedwords_.emplace_back(value, suffix_);
        return;
    }
    begin();
    out_ += 'F';
    fixed(value);
    end();
}

bool GCodeLines::flush() {
    if (!out_.empty() && !stopped_ && !sink_(out_.data(), out_.size())) {
        stopped_ = true;
    }
    out_.clear();
    return !stopped_;
}

GCodeResult WriteGCodeTextFile(const std::string& path,
                               const std::function<bool(const GCodeSink&)>& translate) {
    GCodeResult result;
    SafeFile file(path);
    if (!file.isOpen()) {
        result.status = GCodeStatus::NotCreated;
        return result;
    }
    const GCodeSink sink = [&file](const char* chunk, std::size_t size) {
        return file.write(chunk, size);
    };
    if (!translate(sink)) {
        file.abandon();
        result.status = GCodeStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = GCodeStatus::WriteFailed;
    }
    return result;
}
