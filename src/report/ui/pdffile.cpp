#include "report/ui/pdffile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace olva {
namespace fs = std::filesystem;

fs::path PartialPdfName(const fs::path& file, long process) {
    fs::path partial = file;
    partial += ".part" + std::to_string(process);
    return partial;
}

namespace {

bool ProcessRuns(long process) {
    if (process <= 0) return false;
    if (process == static_cast<long>(::getpid())) return false;  // an earlier job of this run
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Reads a whole number at `at`; advances past it.
bool ReadNumber(std::string_view text, std::size_t& at, long long& value) {
    const char* begin = text.data() + at;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end == begin) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

void SkipLineEnd(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
}

}  // namespace

void RemoveStalePartialPdfs(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".part";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        long process = 0;
        const auto [stop, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), process);
        if (error != std::errc() || stop != digits.data() + digits.size()) continue;
        if (ProcessRuns(process)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

std::string CheckPdfComplete(const fs::path& file) {
    // A disk that fills only when the data is written out (delayed allocation) says so here.
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return std::strerror(errno);
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (syncError != 0) return std::strerror(syncError);

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return "the file cannot be read back";
    const std::string_view pdf(bytes);
    constexpr std::string_view kIncomplete = "the PDF file is incomplete";
    if (pdf.substr(0, 5) != "%PDF-") return std::string(kIncomplete);

    // The tail: "startxref", the offset of the table, "%%EOF".
    std::string_view tail = pdf;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) {
        tail.remove_suffix(1);
    }
    if (tail.size() < 5 || tail.substr(tail.size() - 5) != "%%EOF") return std::string(kIncomplete);
    const std::size_t start = pdf.rfind("startxref");
    if (start == std::string_view::npos) return std::string(kIncomplete);
    std::size_t at = start + 9;
    SkipLineEnd(pdf, at);
    long long table = 0;
    if (!ReadNumber(pdf, at, table) || table <= 0 ||
        static_cast<std::size_t>(table) >= start || pdf.substr(static_cast<std::size_t>(table), 4) != "xref") {
        return std::string(kIncomplete);
    }

    // The table: sections "FIRST COUNT" with entries "OFFSET GENERATION n|f".
    at = static_cast<std::size_t>(table) + 4;
    SkipLineEnd(pdf, at);
    while (at < start && pdf.substr(at, 7) != "trailer") {
        long long first = 0, count = 0;
        if (!ReadNumber(pdf, at, first)) return std::string(kIncomplete);
        SkipLineEnd(pdf, at);
        if (!ReadNumber(pdf, at, count) || count < 0) return std::string(kIncomplete);
        SkipLineEnd(pdf, at);
        for (long long i = 0; i < count; ++i) {
            long long offset = 0, generation = 0;
            if (!ReadNumber(pdf, at, offset)) return std::string(kIncomplete);
            SkipLineEnd(pdf, at);
            if (!ReadNumber(pdf, at, generation)) return std::string(kIncomplete);
            SkipLineEnd(pdf, at);
            if (at >= pdf.size()) return std::string(kIncomplete);
            const char kind = pdf[at++];
            SkipLineEnd(pdf, at);
            if (kind != 'n') continue;
            // The object must begin at its offset: "NUMBER GENERATION obj".
            const std::string head = std::to_string(first + i) + " " + std::to_string(generation) + " obj";
            if (offset < 0 || offset >= table ||
                pdf.substr(static_cast<std::size_t>(offset), head.size()) != head) {
                return std::string(kIncomplete);
            }
        }
    }
    if (at >= start) return std::string(kIncomplete);
    return {};
}

}  // namespace olva
