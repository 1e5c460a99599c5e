#pragma once
// A folder on a full disk, for the tests of writes that must fail cleanly: a small tmpfs of
// its own (64 KiB, as root on Linux), filled up to the room asked for. Where mounting is not
// allowed, an ordinary folder stands in and the writes are made to fail by a limit on the
// size of a file (RLIMIT_FSIZE), which the system reports as a failed write just as it
// reports a full disk; the test then runs its write under that limit. Either way the write
// fails: a test never passes without its write failing.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace olva::test {

class FullFolder {
public:
    // `room`: about how many bytes a new file may still take before its writes fail.
    explicit FullFolder(std::size_t room = 0) : room_(room) {
        char pattern[] = "/tmp/olva-full-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        path_ = pattern;
        mounted_ = ::mount("tmpfs", pattern, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }
    ~FullFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // True on a tmpfs of its own; false when the file-size limit stands in.
    bool Mounted() const { return mounted_; }
    std::string How() const {
        return mounted_ ? "a full tmpfs" : "a file-size limit (mounting is not allowed here)";
    }

    // Writes a file while there is room (the old file the failed write must leave alone).
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Fills the file system up to the room asked for; call after the files put in place.
    void Fill() {
        if (!mounted_ || filled_) return;
        filled_ = true;
        const std::filesystem::path filler = path_ / ".filler";
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        if (f == nullptr) return;
        std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
        std::error_code ignored;
        const auto size = std::filesystem::file_size(filler, ignored);
        std::filesystem::resize_file(filler, size > room_ ? size - room_ : 0, ignored);
    }

    // The shell words that run a command under the file-size limit when there is no tmpfs
    // (nothing otherwise): "trap '' XFSZ; ulimit -f BLOCKS; ".
    std::string CommandPrefix() const {
        if (mounted_) return {};
        // The shell counts 512-byte blocks; a write past the limit then fails with EFBIG
        // instead of ending the program.
        return "trap '' XFSZ; ulimit -f " + std::to_string(LimitBytes() / 512) + "; ";
    }

    // For writes of the test process itself: the file-size limit while the scope lasts
    // (nothing on a tmpfs).
    class Scope {
    public:
        explicit Scope(const FullFolder& folder) : active_(!folder.mounted_) {
            if (!active_) return;
            ::getrlimit(RLIMIT_FSIZE, &old_);
            oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = old_;
            limit.rlim_cur = folder.LimitBytes();
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~Scope() {
            if (!active_) return;
            ::setrlimit(RLIMIT_FSIZE, &old_);
            ::signal(SIGXFSZ, oldHandler_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool active_;
        rlimit old_{};
        void (*oldHandler_)(int) = SIG_DFL;
    };

    // The names in the folder other than the filler, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            if (name != ".filler") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // The limit leaves room for the few lines a command writes into its output files.
    std::size_t LimitBytes() const { return std::max<std::size_t>(room_, 512); }

    std::filesystem::path path_;
    std::size_t room_ = 0;
    bool mounted_ = false;
    bool filled_ = false;
};

}  // namespace olva::test
