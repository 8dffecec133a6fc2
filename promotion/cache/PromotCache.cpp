/*
 * Keeps downloaded promotion files in one private folder and limits how many stay there. Each
 * public call that takes a file name goes through GetCacheFullPath, which refuses names not of the
 * cache's form before a path is used. The folder is worked out once and shared by all calls until
 * Reset. Saving writes a temporary file and renames it, while trimming scans the folder first and
 * deletes afterwards. Failures come back as an empty path or false, or are logged, rather than
 * thrown as file system exceptions.
 */
#include "promotion/cache/PromotCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/device/Application.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace fs = std::filesystem;

namespace {

// Both paths end in "/", so a file name can be appended directly. After a fall-back, caches equals
// self.
struct Folder {
    bool resolved = false;
    std::string caches;
    std::string self;
};

Folder& F() {
    static Folder f;
    return f;
}

// Adds a slash only where needed: "a" and "a/" both give "a/", which also lets two folder paths be
// compared as text.
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// A private folder of ours: made with mode 0700, or an existing real folder (not a link)
// that we own, tightened to 0700. Then listed once as an access test.
bool UsableFolder(const std::string& dir, std::string& why) {
    // The trailing slash has to go, because lstat on "dir/" would follow a link and the link test
    // below would miss it.
    std::string path = dir;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // An existing entry is no failure yet; the checks below decide whether it will do. Only the
    // last folder is made, so a missing parent ends here.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "not a folder";
        return false;
    }
    if (st.st_uid != ::getuid()) {
        why = "owned by another user";
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
        why = std::strerror(errno);
        return false;
    }
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

void Resolve() {
    Folder& f = F();
    if (f.resolved) return;
    // Set first, so the outcome stands whether or not the folder was usable; a fall-back is not
    // tried again until Reset.
    f.resolved = true;
    f.self = WithSlash(engine::Application::temporaryCachePath());
    f.caches = f.self + PromotCache::kFolderName;
    std::string why;
    if (!UsableFolder(f.caches, why)) {
        PromotDebug::LogError("PromotCache --> Common CacheFolder:" + f.caches + " Access Denied! (" + why +
                              ") --> Use Self Cache Folder:" + f.self);
        f.caches = f.self;
    }
    PromotDebug::PrintMessage("PromotCache.CachesDir:" + f.caches);
}

std::string ErrorKind(const std::error_code& ec) { return ec.category().name(); }

// The write time is stored during the scan, so the sort compares fixed values even if a file
// changes meanwhile.
struct CacheFile {
    fs::path path;
    std::string name;
    fs::file_time_type written;
};

// Sorts newest first and deletes from the end, oldest first. With 5 files and keep 3, indexes 4
// and 3 go and 0 to 2 stay.
void TrimCache(std::vector<CacheFile>& files, int keep) {
    if (keep <= 0 || files.size() <= static_cast<size_t>(keep)) return;
    std::sort(files.begin(), files.end(), [](const CacheFile& a, const CacheFile& b) { return a.written > b.written; });
    for (size_t i = files.size(); i-- > static_cast<size_t>(keep);) {
        // The access time is for the log line alone; the choice of files rests on the write time.
        struct stat st {};
        std::string accessed = "?";
        if (::stat(files[i].path.c_str(), &st) == 0) accessed = std::to_string(static_cast<long long>(st.st_atime));
        PromotDebug::PrintMessage("Delete Cache File" + files[i].name + " -> " + accessed);
        std::error_code ec;
        // A failed removal is logged and the loop goes on with the next file.
        fs::remove(files[i].path, ec);
        if (ec) PromotDebug::LogError("Delete Cache File " + files[i].name + " Error:" + ec.message());
    }
}

}  // namespace

// The reference points into the shared Folder, so Reset changes the string behind it; copy it if
// it must outlast that.
const std::string& PromotCache::CachesDir() {
    Resolve();
    return F().caches;
}

const std::string& PromotCache::SelfCacheDir() {
    Resolve();
    return F().self;
}

void PromotCache::Reset() { F() = Folder{}; }

std::string PromotCache::CacheFileName(const PromotResponseBodyResourceInfo& info) {
    std::string name = info.GetCacheFileName();
    if (name.empty()) PromotDebug::LogError("PromotCache: refused cache file name for " + info.ToString());
    return name;
}

bool PromotCache::IsCacheFileName(std::string_view name) {
    return PromotResponseBodyResourceInfo::IsCacheFileName(name);
}

std::string PromotCache::GetCacheFullPath(const std::string& fileName) {
    if (!IsCacheFileName(fileName)) return {};
    std::string full = CachesDir() + fileName;
    // Belt and braces: the path must name a file directly in the folder.
    fs::path p(full);
    if (WithSlash(p.parent_path().string()) != CachesDir() || p.filename() != fileName) return {};
    return full;
}

// An empty result means nothing was put in place. Empty data is valid and makes an empty file.
std::string PromotCache::SaveFileToCachesDir(const std::string& fileName, std::span<const std::uint8_t> data,
                                             bool overrideFile) {
    std::string path = GetCacheFullPath(fileName);
    if (path.empty()) {
        PromotDebug::LogError("SaveFileToCachesDir refused file name \"" + fileName + "\"");
        return {};
    }
    std::error_code ec;
    // Looks at the entry itself without following a link. A missing file can be reported as an
    // error too, but that is the normal case for a first save.
    auto status = fs::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        PromotDebug::LogError("SaveFileToCachesDir " + path + " ExceptionType " + ErrorKind(ec) +
                              " --> Error:" + ec.message());
        return {};
    }
    bool exists = fs::exists(status);
    // Only a plain file of ours counts; a folder or link of that name is not our file.
    if (exists && !fs::is_regular_file(status)) {
        PromotDebug::LogError("SaveFileToCachesDir " + path + " ExceptionType file --> Error:not a plain file");
        return {};
    }
    // The stored file is taken as it is; its contents are not compared with data.
    if (exists && !overrideFile) return path;

    static std::atomic<unsigned> counter{0};
    // Lies in the same folder because rename cannot cross file systems. The process id and counter
    // keep saves apart, and the leading dot keeps the name out of the cache's own form, so lookups
    // and trimming pass it by.
    std::string temp = CachesDir() + "." + fileName + ".part-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter);
    // Takes the error number as an argument, so it is captured before the calls in here can change
    // errno.
    auto fail = [&](const char* kind, int err) {
        PromotDebug::LogError("SaveFileToCachesDir WriteAllBytes :" + path + "-> bytes:" + std::to_string(data.size()) +
                              " ExceptionType " + kind + " --> Error:" + std::strerror(err));
        ::unlink(temp.c_str());
        return std::string();
    };
    // O_EXCL insists on creating a new file, so an entry already under the temporary name is never
    // written into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail("open", errno);
    size_t done = 0;
    // One write may take only part of the data, so the loop carries on from done. An interrupted
    // call is repeated, and a write of 0 bytes counts as an I/O error, since it would otherwise
    // loop forever.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close, which may overwrite errno.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("write", err);
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a write error only at close, so this is checked before the file
    // takes its final name.
    if (::close(fd) != 0) return fail("close", errno);
    // Replaces an older file in one step, so a reader opens either the old file or the complete
    // new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    return path;
}

bool PromotCache::CheckCachesDirFileExit(const std::string& fileName) {
    return !CheckCachesDirFileExitPath(fileName).empty();
}

std::string PromotCache::CheckCachesDirFileExitPath(const std::string& fileName) {
    std::string path = GetCacheFullPath(fileName);
    if (path.empty()) return {};
    std::error_code ec;
    // A link or folder under this name counts as missing, in line with what SaveFileToCachesDir
    // accepts.
    bool exists = fs::is_regular_file(fs::symlink_status(path, ec));
    if (ec && ec != std::errc::no_such_file_or_directory) {
        PromotDebug::LogError("CheckCachesDirFileExit Error:" + ec.message());
        return {};
    }
    return exists ? path : std::string();
}

// A maxBytes of 0 means no limit. On failure out is left empty, so no partial contents reach the
// caller.
bool PromotCache::ReadCachesDirFile(const std::string& fileName, std::vector<std::uint8_t>& out,
                                    std::size_t maxBytes) {
    out.clear();
    std::string path = CheckCachesDirFileExitPath(fileName);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    // Checks the opened file rather than the path, which could have come to name something else
    // since the lookup.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              (maxBytes == 0 || static_cast<std::size_t>(st.st_size) <= maxBytes);
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Reaching the end before the expected size means the file shrank after fstat, and
            // that fails the read.
            if (n <= 0) ok = false;
            else done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

// True only when something was removed; a missing file and a failed removal both give false,
// without a log line.
bool PromotCache::DeleteCachesDirFile(const std::string& fileName) {
    std::string path = GetCacheFullPath(fileName);
    if (path.empty()) return false;
    std::error_code ec;
    return fs::remove(path, ec);
}

void PromotCache::ClaimCachesDirFiles(int maxVideoCount, int maxImageCount) {
    std::vector<CacheFile> videos, images;
    std::error_code ec;
    // An error while stepping ends the scan, and the files found up to then are still trimmed.
    for (fs::directory_iterator it(CachesDir(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code e;
        // is_regular_file follows links, so links need their own test to be left out.
        if (!IsCacheFileName(name) || !it->is_regular_file(e) || it->is_symlink(e)) continue;
        auto written = it->last_write_time(e);
        // A file whose write time cannot be read has no place in the order, so it is neither
        // counted nor deleted.
        if (e) continue;
        (name.starts_with("4_") ? videos : images).push_back({it->path(), name, written});
    }
    if (ec) PromotDebug::LogError("ClaimCachesDirFiles Error:" + ec.message());
    PromotDebug::PrintMessage("Video Count:" + std::to_string(videos.size()) +
                              " maxVideoCount:" + std::to_string(maxVideoCount));
    TrimCache(videos, maxVideoCount);
    PromotDebug::PrintMessage("Image Count:" + std::to_string(images.size()) +
                              " maxImageCount:" + std::to_string(maxImageCount));
    TrimCache(images, maxImageCount);
}

}  // namespace PromotSystem
