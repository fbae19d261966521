// SPDX-License-Identifier: MIT
#include "exchange/import_files.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/format_registry.h"
#include "exchange/mealmaster.h"
#include "exchange/store_mapping.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

// An input file opened for reading. FIFOs, devices and sockets are refused before anything is
// read from them, so nothing can make the import wait.
class InputFile {
public:
    explicit InputFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            error_ = "not a regular file";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    std::uint64_t Size() const { return size_; }
    bool AtEnd() const { return end_; }

    // Appends up to n bytes to `out`; false on a read error, after which the file is given up and
    // what `out` holds is of no use.
    bool ReadMore(std::string& out, std::size_t n) {
        const std::size_t at = out.size();
        out.resize(at + n);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, out.data() + at + got, n - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                error_ = std::strerror(errno);
                return false;
            }
            if (r == 0) {
                end_ = true;
                break;
            }
            got += static_cast<std::size_t>(r);
        }
        out.resize(at + got);
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool end_ = false;
    std::string error_;
};

// Where the last recipe head of `bytes` starts, searched from `from`; 0 when there is none after 0.
// Looked for from the end backwards: the last head is near the end, and the piece is not walked again.
// The last line feed of `bytes` at or after `from`; npos when there is none. Bounded by `from`, so
// a line of many megabytes read piece by piece is not searched again from its start each time.
std::size_t LastFeedFrom(std::string_view bytes, std::size_t from) {
    if (from >= bytes.size()) return std::string_view::npos;
    const void* feed = ::memrchr(bytes.data() + from, '\n', bytes.size() - from);
    return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data()) : std::string_view::npos;
}

std::size_t LastHeadStart(std::string_view bytes, std::size_t from) {
    // Cut only behind a line feed: a line that has none yet may not be whole.
    std::size_t end = LastFeedFrom(bytes, from);
    while (end != std::string_view::npos && end >= from) {
        const std::size_t before = end == 0 ? std::string_view::npos : bytes.rfind('\n', end - 1);
        const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
        if (start < from || start == 0) break;
        if (bytes.compare(start, 5, "MMMMM") == 0 || bytes.compare(start, 5, "-----") == 0) {
            std::string_view line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (IsMealMasterHead(line)) return start;
        }
        end = before;
    }
    return 0;
}

// Whether any byte is 0x80 or above, eight at a time: a plain ASCII file is looked at piece by piece.
bool HasHighByte(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ull) return true;
    }
    for (; at < bytes.size(); ++at)
        if (static_cast<unsigned char>(bytes[at]) >= 0x80) return true;
    return false;
}

// The recipes of one piece of a file as read and mapped.
struct ReadPiece {
    std::vector<SourceRecipe> recipes;
    std::vector<MappedRecipe> mapped;
    std::vector<RecipeKey> keys;
};

ReadPiece MapPiece(std::vector<SourceRecipe> recipes, const std::optional<std::string>& category) {
    ReadPiece piece;
    piece.recipes = std::move(recipes);
    piece.mapped.reserve(piece.recipes.size());
    piece.keys.reserve(piece.recipes.size());
    for (const SourceRecipe& r : piece.recipes) {
        piece.mapped.push_back(MapRecipe(r, category));
        piece.keys.push_back(KeyOfRecipe(piece.mapped.back()));
    }
    return piece;
}

// Pieces of a file being read at the same time, at most.
constexpr std::size_t kReadingPieces = 12;

// The threads that read and map a file's pieces, made once for the file: a thread made per piece
// cost its start and, above all, a fresh heap arena whose pages the system had to give it again.
class PieceReaders {
public:
    explicit PieceReaders(std::size_t threads) {
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~PieceReaders() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    PieceReaders(const PieceReaders&) = delete;
    PieceReaders& operator=(const PieceReaders&) = delete;

    template <typename Job>
    std::future<ReadPiece> Submit(Job&& job) {
        std::packaged_task<ReadPiece()> task(std::forward<Job>(job));
        std::future<ReadPiece> result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(task));
        }
        wake_.notify_one();
        return result;
    }

private:
    void Work() {
        for (;;) {
            std::packaged_task<ReadPiece()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return done_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<ReadPiece()>> jobs_;
    bool done_ = false;
    std::vector<std::thread> threads_;
};

class Run {
public:
    Run(const ImportRequest& request, const ImportObserver& observer)
        : request_(request), observer_(observer), import_(request.keepDuplicates, request.dryRun) {}

    ImportSummary Go() {
        std::vector<std::string> files = CollectFiles(request_.paths);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& f) {
                                       return std::any_of(request_.skip.begin(), request_.skip.end(),
                                                          [&](const std::string& s) { return SameFile(f, s); });
                                   }),
                    files.end());
        for (const std::string& f : files) {
            struct stat st {};
            if (::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total_ += static_cast<std::uint64_t>(st.st_size);
        }
        summary_.files = files.size();
        for (std::size_t i = 0; i < files.size() && !Ending(); ++i) {
            fileIndex_ = i;
            ImportFile(files[i], files.size());
        }
        if (!Ending() && !import_.Commit(observer_.stop)) {
            summary_.stopped = true;
            summary_.error = import_.Error();
        }
        if (import_.Cancelled()) summary_.cancelled = true;
        if (summary_.stopped || summary_.cancelled) import_.Abandon();
        summary_.categories = import_.Tallies();
        for (const CategoryTally& t : summary_.categories) {
            summary_.imported += t.imported;
            summary_.duplicates += t.duplicates;
            summary_.rejected += t.rejected;
            summary_.replaced += t.replaced;
            summary_.shortened += t.shortened;
        }
        return summary_;
    }

private:
    void Progress(const std::string& path, std::size_t files) {
        if (observer_.progress) observer_.progress(path, fileIndex_, files, done_, total_, recipes_);
        if (observer_.stop && !summary_.cancelled && observer_.stop()) summary_.cancelled = true;
    }
    bool Ending() const { return summary_.stopped || summary_.cancelled; }

    void Recipes(const std::string& path, std::vector<SourceRecipe>& recipes, FileReport& report) {
        ReadPiece piece = MapPiece(std::move(recipes), request_.category);
        Recipes(path, piece, report);
    }

    // Adds the recipes of a piece, in their order.
    void Recipes(const std::string& path, ReadPiece& piece, FileReport& report) {
        for (std::size_t i = 0; i < piece.recipes.size(); ++i) {
            const SourceRecipe& r = piece.recipes[i];
            const MappedRecipe& m = piece.mapped[i];
            ++recipes_;
            std::string reason;
            switch (import_.Add(m, piece.keys[i], reason)) {
            case AddResult::Imported: ++report.imported; break;
            case AddResult::Duplicate: ++report.duplicates; break;
            case AddResult::Rejected:
                ++report.rejected;
                if (observer_.rejected) observer_.rejected(path, r, reason);
                break;
            case AddResult::Stopped:
                summary_.stopped = true;
                summary_.error = reason;
                return;
            }
        }
    }

    void ImportFile(const std::string& path, std::size_t files) {
        FileReport report;
        report.path = path;
        Progress(path, files);
        if (Ending()) return;
        InputFile in(path);
        auto unreadable = [&](std::string why) {
            report.unreadable = std::move(why);
            ++summary_.unreadable;
            if (observer_.fileDone) observer_.fileDone(report);
        };
        if (!in.Ok()) return unreadable(in.Error());
        std::string bytes;
        if (!in.ReadMore(bytes, kFormatHeadBytes)) return unreadable(in.Error());
        const InputFormat* format = FormatOf(bytes);
        if (!format) {
            done_ += in.Size();
            return unreadable("not a recipe format this program knows");
        }
        report.format = format->name;
        const bool declared = format->pieceByPiece && HasMealMasterDeclaration(bytes);
        Encoding encoding = request_.encoding;
        // "auto" on plain ASCII decides nothing yet (ASCII reads the same in every code page), so a
        // file read piece by piece is looked at again until a piece holds other bytes.
        bool settled = encoding != Encoding::Auto;
        TextDecoder decode;
        auto decideEncoding = [&](std::string_view sample) {
            if (!settled) {
                encoding = declared ? Encoding::Windows1252 : DetectEncoding(sample);
                if (format->storeCodePage && encoding != Encoding::Utf8) encoding = Encoding::Windows1252;
                settled = declared || HasHighByte(sample);
            }
            report.encoding = encoding;
            const Encoding e = encoding;
            decode = [e](std::string_view b) { return DecodeText(b, e); };
        };

        if (!format->pieceByPiece) {
            if (in.Size() > kMaxWholeFileBytes) return unreadable("larger than 256 MiB");
            while (!in.AtEnd())
                if (!in.ReadMore(bytes, kPieceBytes)) return unreadable(in.Error());
            if (bytes.size() > kMaxWholeFileBytes) return unreadable("larger than 256 MiB");
            decideEncoding(bytes);
            std::vector<SourceRecipe> recipes = format->read(bytes, decode);
            done_ += bytes.size();
            Recipes(path, recipes, report);
        } else {
            std::size_t scanned = 0;
            bool first = true;
            // Pieces are read and mapped on other cores while the recipes of earlier ones go into the
            // store here, in the file's order.
            std::deque<std::future<ReadPiece>> reading;
            const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kReadingPieces);
            // Made after `reading`, so gone (every job run) before it is.
            PieceReaders readers(workers);
            // A piece whose recipes are in is freed by the task that reads a later one: freeing its
            // many strings here would hold up the store's side.
            ReadPiece spent;
            auto addNext = [&] {
                ReadPiece piece = reading.front().get();
                reading.pop_front();
                Recipes(path, piece, report);
                Progress(path, files);
                spent = std::move(piece);
            };
            for (;;) {
                if (!in.AtEnd() && bytes.size() < kPieceBytes) {
                    if (!in.ReadMore(bytes, kPieceBytes)) return unreadable(in.Error());
                    continue;
                }
                std::size_t cut = bytes.size();
                if (!in.AtEnd()) {
                    cut = LastHeadStart(bytes, scanned);
                    if (cut == 0) {
                        // No recipe ends in what is there yet: read on, looking again from the start
                        // of the last line, which may not be whole.
                        const std::size_t feed = LastFeedFrom(bytes, scanned);
                        if (feed != std::string::npos) scanned = feed + 1;
                        if (!in.ReadMore(bytes, kPieceBytes)) return unreadable(in.Error());
                        continue;
                    }
                }
                std::string rest = bytes.substr(cut);
                bytes.resize(cut);
                if (first || !settled) decideEncoding(bytes);
                first = false;
                done_ += cut;
                reading.push_back(readers.Submit([piece = std::move(bytes), decode, declared, category = request_.category,
                                                  old = std::move(spent)]() mutable {
                    { ReadPiece gone = std::move(old); }
                    return MapPiece(ReadMealMasterPart(piece, decode, declared), category);
                }));
                spent = {};
                bytes = std::move(rest);
                scanned = 0;
                while (reading.size() >= workers && !Ending()) addNext();
                if (Ending()) break;
                if (in.AtEnd() && bytes.empty()) break;
            }
            while (!reading.empty() && !Ending()) addNext();
        }
        if (observer_.fileDone) observer_.fileDone(report);
    }

    const ImportRequest& request_;
    const ImportObserver& observer_;
    StoreImport import_;
    ImportSummary summary_;
    std::uint64_t total_ = 0, done_ = 0;
    std::size_t recipes_ = 0, fileIndex_ = 0;
};

}  // namespace

std::vector<std::string> CollectFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<std::string> found;
            for (fs::recursive_directory_iterator it(p, fs::directory_options::skip_permission_denied, ec), end;
                 !ec && it != end; it.increment(ec)) {
                std::error_code kind;
                if (!it->is_directory(kind)) found.push_back(it->path().string());
            }
            std::sort(found.begin(), found.end());
            out.insert(out.end(), found.begin(), found.end());
        } else {
            out.push_back(p);
        }
    }
    return out;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

ImportSummary RunImport(const ImportRequest& request, const ImportObserver& observer) {
    return Run(request, observer).Go();
}

} // namespace exchange
