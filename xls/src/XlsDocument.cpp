/*
 * Loads, creates, extends and saves a workbook held as one stream inside a compound file. Loading
 * takes the stream out of the container, parses it into globals and worksheets, pairs the two and
 * builds an XlsSheet for each worksheet. From then on the workbook's boundSheets, worksheets_ and
 * sheets_ are parallel arrays: one index means the same sheet in all three. Failures return false,
 * null or 0, mostly with the reason in error_, which the parser also uses as its stop signal.
 * Saving goes through a temporary file, so the target is replaced only by a finished one.
 */
#include "xls/XlsDocument.h"

#include "TextCodec.h"
#include "xls/CompoundDocument.h"
#include "xls/Workbook.h"
#include "xls/Worksheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <set>

using namespace xls;

namespace {
const std::u16string kStreamName = u"Workbook";

// Creates ".<name>.XXXXXX" beside target exclusively (no link followed) and
// returns its descriptor, or -1 with errno set.
int createUniqueBeside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& created)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937_64 pick((uint64_t(seed()) << 32) ^ seed() ^ uint64_t(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'A');
        // The array size counts the closing NUL, so 1 is taken off to leave the 62 usable
        // characters.
        for (char& c : suffix) c = kLetters[pick() % (sizeof kLetters - 1)];
        std::filesystem::path candidate = target.parent_path() / ("." + target.filename().string() + "." + suffix);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            created.swap(candidate); // cannot fail: the caller removes the file on any later failure
            return fd;
        }
        // Only a name already taken is worth another try; for other errors errno is passed on to
        // the caller.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Why the existing file `target` may not be replaced, or "" when it may (or
// is not there). A rename needs only the folder to be writable: a file the
// user made read-only (no write permission for its owner, or for anyone) is
// kept, as is one the caller may not write.
std::string replacementRefusal(const std::filesystem::path& target)
{
    struct stat st;
    // A target that cannot be examined is not refused here, and a folder was already turned down
    // by saveReplacing().
    if (::stat(target.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::string();
    const bool anyWrite = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // Mode 0444 is refused even for root, whom access() would let through. Mode 0464 is refused
    // here only for the file's owner; other users are judged by access() below.
    if (!anyWrite || (st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR))) return "the file is read-only";
    if (::access(target.c_str(), W_OK) != 0) return std::strerror(errno);
    return std::string();
}

// Forces the file's data to disk before it replaces another.
bool syncFile(const std::filesystem::path& path)
{
    // fsync works on the file, not just on writes made through this descriptor, so one opened
    // read-only afterwards will do.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

XlsDocument::XlsDocument() : container_(std::make_unique<CompoundDocument>()), workbook_(std::make_unique<Workbook>())
{
    error_.reserve(256); // room for the out-of-memory reasons
}

XlsDocument::~XlsDocument() = default;

bool XlsDocument::fail(const std::string& why)
{
    error_ = why;
    return false;
}

// The document keeps ownership: the pointer is dead once the sheets are reset by a load, a new
// workbook or a memory failure.
XlsSheet* XlsDocument::sheetAt(int index) const
{
    return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].get() : nullptr;
}

std::u16string XlsDocument::sheetName(int index) const
{
    // The names live in the globals, so the bound is the size of boundSheets, not sheetCount().
    if (index < 0 || size_t(index) >= workbook_->boundSheets.size()) return std::u16string();
    return workbook_->boundSheets[size_t(index)]->name.text(workbook_->codePage);
}

void XlsDocument::resetRecords()
{
    // The new workbook is allocated before anything is cleared; if that throws, the old records
    // are still complete.
    workbook_ = std::make_unique<Workbook>();
    worksheets_.clear();
    sheets_.clear();
    ownXfCountKnown_ = false;
}

// After an allocation failure: no sheets, and a reason that fits the room
// reserved for it, so that nothing here needs memory.
bool XlsDocument::outOfMemory(const char* what)
{
    // workbook_ stays as it is, because replacing it would take an allocation.
    worksheets_.clear();
    sheets_.clear();
    container_->close();
    error_.assign(what);
    return false;
}

bool XlsDocument::loadFile(const std::string& utf8Path)
{
    // The path conversion can itself run out of memory, outside the try block of the other
    // overload.
    try {
        return loadFile(utf8ToUtf16(utf8Path));
    } catch (const std::bad_alloc&) {
        return outOfMemory("not enough memory to load the workbook");
    }
}

bool XlsDocument::loadFile(const std::u16string& path)
{
    error_.clear();
    if (path.empty()) return fail("empty file name");
    try {
        container_->close();
        // A file that cannot be opened leaves the earlier sheets in place; one that opens but does
        // not load leaves none, since loadFromContainer() begins with a reset.
        if (!container_->open(path, BlockFile::Read)) return fail(container_->lastError());
        // The result is held back so that the container is closed after success and failure alike;
        // the sheets work from the parsed records.
        const bool ok = loadFromContainer();
        container_->close();
        return ok;
    } catch (const std::bad_alloc&) {
        return outOfMemory("not enough memory to load the workbook");
    }
}

bool XlsDocument::loadBuffer(const uint8_t* data, size_t size)
{
    error_.clear();
    if (!data || size == 0) return fail("no data");
    try {
        container_->close();
        if (!container_->openMemory(data, size)) return fail(container_->lastError());
        const bool ok = loadFromContainer();
        container_->close();
        return ok;
    } catch (const std::bad_alloc&) {
        return outOfMemory("not enough memory to load the workbook");
    }
}

// The order matters: the globals must be parsed first, as the sheets are filled from their shared
// strings and code page. After a failure no sheets remain.
bool XlsDocument::loadFromContainer()
{
    resetRecords();
    std::vector<uint8_t> stream;
    const int r = container_->readStream(kStreamName, stream);
    if (r == CompoundDocument::EntryNotFound) return fail("the file has no Excel 97 workbook stream");
    if (r != CompoundDocument::Ok) return fail(container_->lastError());
    const size_t parsed = parseWorkbookStream(stream.data(), stream.size());
    // Both tests are needed: the parser may stop midway with a non-zero count and error_ set, or
    // return 0 with no reason when the first record is not a BOF.
    if (!error_.empty() || parsed == 0) {
        const std::string why = error_.empty() ? "the workbook stream does not begin with a BOF record" : error_;
        resetRecords();
        return fail(why);
    }
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        auto sheet = std::make_unique<XlsSheet>(this, int(i));
        std::string why;
        // One sheet that fails to load rejects the whole workbook, so a caller does not get part
        // of it.
        if (!sheet->loadFromWorksheet(*worksheets_[i], workbook_->sharedStrings.strings, workbook_->codePage, &why)) {
            resetRecords();
            return fail(why);
        }
        sheets_.push_back(std::move(sheet));
    }
    return true;
}

// Walks the stream one substream at a time and returns the bytes consumed. That count is no sign
// of success: the caller must look at error_, which has to be empty on entry.
size_t XlsDocument::parseWorkbookStream(const uint8_t* bytes, size_t length)
{
    uint16_t code, size;
    if (!bytes || !peekRecord(bytes, length, code, size) || code != 0x0809) return 0;
    size_t pos = 0;
    bool haveGlobals = false;
    // offsets[i] is the stream position of worksheets_[i]. With globals of 500 bytes and one sheet
    // after them it holds just 500.
    std::vector<size_t> offsets;
    // The walk ends at the first record that is not a BOF, so bytes after the last substream are
    // ignored.
    while (peekRecord(bytes + pos, length - pos, code, size) && code == 0x0809) {
        BOF bof;
        if (bof.read(bytes + pos, length - pos) == 0 || !bof.isValid()) {
            error_ = "truncated record";
            break;
        }
        size_t n = 0;
        // Only the first globals substream is read and has its version checked; a second one falls
        // through to the skipping branch.
        if (bof.type == BOF::WorkbookGlobals && !haveGlobals) {
            if (bof.version != 0x0600) {
                error_ = "not an Excel 97 workbook";
                break;
            }
            n = workbook_->read(bytes + pos, length - pos, &error_);
            haveGlobals = true;
        } else if (bof.type == BOF::WorksheetType) {
            auto ws = std::make_unique<Worksheet>();
            n = ws->read(bytes + pos, length - pos, &error_);
            offsets.push_back(pos);
            worksheets_.push_back(std::move(ws));
        } else {
            // Chart, macro and other substreams are skipped whole.
            int depth = 0;
            size_t p = pos;
            bool closed = false;
            uint16_t c, s;
            while (peekRecord(bytes + p, length - p, c, s)) {
                // Compared with the bytes left, so a record cut off by the end stops the scan with
                // closed still false.
                if (size_t(s) + 4 > length - p) break;
                p += size_t(s) + 4;
                if (c == 0x0809) ++depth;
                if (c == 0x000A && --depth == 0) {
                    closed = true;
                    break;
                }
            }
            n = closed ? p - pos : 0;
            if (n == 0) error_ = "a substream ends without its EOF record (the file is cut short)";
        }
        if (n == 0) {
            // A reader may fail without giving a reason; without this text the caller would take
            // the empty error_ for success.
            if (error_.empty()) error_ = "truncated record";
            break;
        }
        pos += n;
    }
    // An earlier error is kept, as it says more than its consequence.
    if (!haveGlobals && error_.empty()) error_ = "the workbook has no globals";
    if (error_.empty()) {
        // A worksheet listed past the end of the stream was cut off.
        for (const auto& b : workbook_->boundSheets)
            if (b->sheetType == 0 && b->position >= length) {
                // A position equal to the length is already outside: a stream of 4000 bytes has
                // positions 0 to 3999.
                error_ = "a sheet lies beyond the end of the workbook stream (the file is cut short)";
                break;
            }
    }
    // After an error the two lists may be incomplete, so they are not paired; loadFromContainer()
    // discards them.
    if (!error_.empty()) return pos;
    pairSheets(offsets);
    return pos;
}

// Pairs each sheet record of the globals with the worksheet at its stream
// position; writers whose positions are wrong are paired in order.
void XlsDocument::pairSheets(const std::vector<size_t>& offsets)
{
    auto& bound = workbook_->boundSheets;
    // match[b] is the index of the worksheet for sheet record b, or -1 while there is none.
    std::vector<long> match(bound.size(), -1);
    std::vector<bool> used(worksheets_.size(), false);
    size_t matched = 0;
    for (size_t b = 0; b < bound.size(); ++b) {
        for (size_t i = 0; i < worksheets_.size(); ++i) {
            // The used flag keeps two sheet records with the same position from claiming one
            // worksheet.
            if (!used[i] && offsets[i] == bound[b]->position) {
                used[i] = true;
                match[b] = long(i);
                ++matched;
                break;
            }
        }
    }
    std::vector<std::unique_ptr<Workbook::BoundSheet>> newBound;
    std::vector<std::unique_ptr<Worksheet>> newSheets;
    // Every worksheet found its record, so the order of the globals wins. With records at 900, 500
    // and 700 and worksheets at 500 and 900, match is 1, 0, -1: the sheet at 900 comes first and
    // the record at 700 is dropped.
    if (matched == worksheets_.size()) {
        for (size_t b = 0; b < bound.size(); ++b) {
            if (match[b] < 0) continue; // chart or macro sheet
            newBound.push_back(std::move(bound[b]));
            newSheets.push_back(std::move(worksheets_[size_t(match[b])]));
        }
    } else {
        for (auto& b : bound)
            if (b->sheetType == 0) newBound.push_back(std::move(b));
        // Surplus records are cut off and missing ones made up: with 3 worksheets and 2 records
        // the third is named "Sheet3".
        newBound.resize(std::min(newBound.size(), worksheets_.size()));
        for (size_t i = newBound.size(); i < worksheets_.size(); ++i) {
            newBound.push_back(std::make_unique<Workbook::BoundSheet>());
            newBound.back()->name.narrow = "Sheet" + std::to_string(i + 1);
        }
        newSheets = std::move(worksheets_);
    }
    // Both lists are replaced together, which sets up the shared index that the rest of the class
    // relies on.
    bound = std::move(newBound);
    worksheets_ = std::move(newSheets);
}

// Each sheet stores its own position, so this must run after an insertion shifts the later ones.
void XlsDocument::rebuildSheets()
{
    for (size_t i = 0; i < sheets_.size(); ++i) sheets_[i]->index_ = int(i);
}

bool XlsDocument::createBlank(int n)
{
    error_.clear();
    try {
        resetRecords();
        makeBlank(n);
    } catch (const std::bad_alloc&) {
        return outOfMemory("not enough memory for a new workbook");
    }
    // makeBlank() may stop early without throwing, so the count decides. At least one sheet is
    // expected even when n is 0 or negative.
    return sheetCount() >= std::max(n, 1) || fail("not enough memory for a new workbook");
}

void XlsDocument::makeBlank(int n)
{
    for (int i = 0; i < 4; ++i) workbook_->fonts.push_back(std::make_unique<Workbook::Font>());
    for (int i = 0; i < 21; ++i) workbook_->xfs.push_back(std::make_unique<Workbook::XF>());
    for (int i = 0; i < 6; ++i) workbook_->styles.push_back(std::make_unique<Workbook::Style>());
    workbook_->boundSheets.push_back(std::make_unique<Workbook::BoundSheet>());
    worksheets_.push_back(std::make_unique<Worksheet>());
    sheets_.push_back(std::make_unique<XlsSheet>(this, 0));
    // The first sheet was put in directly above, so the names start at 2: n = 3 adds "Sheet2" and
    // "Sheet3".
    for (int k = 2; sheetCount() < n; ++k) {
        const std::string name = "Sheet" + std::to_string(k);
        if (!addWorksheet(name.c_str(), -1)) break; // out of memory
    }
}

// Returns null for an empty or already used name without touching error_; running out of memory
// sets it. The returned sheet stays owned by the document.
XlsSheet* XlsDocument::addWorksheet(const char* name, int position)
{
    if (!name || !*name) return nullptr;
    try {
        return insertWorksheet(name, position);
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory for a new sheet");
        return nullptr;
    }
}

XlsSheet* XlsDocument::insertWorksheet(const char* name, int position)
{
    const std::u16string wanted = utf8ToUtf16(name);
    for (int i = 0; i < sheetCount(); ++i)
        if (sheetName(i) == wanted) return nullptr;
    auto bound = std::make_unique<Workbook::BoundSheet>();
    bound->name.setText(wanted);
    auto ws = std::make_unique<Worksheet>();
    // A new sheet starts unselected, so adding it does not extend the current selection.
    ws->window2.options &= uint16_t(~Worksheet::Window2::Selected);
    auto sheet = std::make_unique<XlsSheet>(this, 0);
    // A position outside the range appends: with 3 sheets, -1 and 7 both give 3.
    size_t at = (position < 0 || position > sheetCount()) ? sheets_.size() : size_t(position);
    // Room first, so that the three arrays grow together or not at all.
    workbook_->boundSheets.reserve(workbook_->boundSheets.size() + 1);
    worksheets_.reserve(worksheets_.size() + 1);
    sheets_.reserve(sheets_.size() + 1);
    // These inserts only move pointers within the reserved room, so no allocation can fail between
    // them.
    workbook_->boundSheets.insert(workbook_->boundSheets.begin() + long(at), std::move(bound));
    worksheets_.insert(worksheets_.begin() + long(at), std::move(ws));
    sheets_.insert(sheets_.begin() + long(at), std::move(sheet));
    // The new sheet was built with index 0 and the sheets after it have moved, so the stored
    // indexes are wrong until this runs.
    rebuildSheets();
    return sheets_[at].get();
}

// Writes into the container that is already open, unlike saveToFile(), which closes it and builds
// a new file.
bool XlsDocument::writeWorkbookStream()
{
    if (!container_->isOpen()) return fail("no file is open");
    try {
        std::string why;
        if (!checkCellLimits(&why)) return fail(why);
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory to write the workbook");
        return false;
    }
    const std::vector<uint8_t> bytes = workbookStream();
    if (bytes.empty()) return false; // out of memory, reason set
    if (container_->writeStream(kStreamName, bytes.data(), uint32_t(bytes.size())) != CompoundDocument::Ok)
        return fail("the workbook could not be written");
    return true;
}

bool XlsDocument::saveToFile(const std::string& utf8Path)
{
    try {
        return saveToFile(utf8ToUtf16(utf8Path));
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory to write the workbook");
        return false;
    }
}

bool XlsDocument::saveToFile(const std::u16string& path)
{
    error_.clear();
    if (path.empty()) return fail("empty file name");
    // Closed first because saveReplacing() uses the same container object to write the new file.
    container_->close();
    // Declared outside the try block so that the cleanup below still knows the name after an
    // exception. It is non-empty only while a temporary file exists that is ours to remove.
    std::filesystem::path temp;
    try {
        std::string why;
        if (!checkCellLimits(&why)) return fail(why);
        if (saveReplacing(std::filesystem::path(path), temp)) return true;
    } catch (const std::bad_alloc&) {
        error_.assign("not enough memory to write the workbook");
    } catch (const std::exception& e) {
        error_ = std::string("cannot save the workbook: ") + e.what();
    }
    container_->close();
    std::error_code ec;
    // The error_code form does not throw on a failed removal, and error_ keeps the reason for the
    // failed save.
    if (!temp.empty()) std::filesystem::remove(temp, ec);
    return false;
}

// Writes the workbook to a new file beside the target, reads it back, gives it
// the target's permissions and owner, and renames it over the target. A
// symbolic link is written through: its target is replaced, the link stays.
bool XlsDocument::saveReplacing(const std::filesystem::path& given, std::filesystem::path& temp)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = given;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        // The hop limit ends a chain of links that leads back to itself.
        if (ec || hops >= 40) return fail("cannot follow the link " + given.string());
        // A relative link counts from the folder that holds it: /a/b pointing to ../c/d becomes
        // /a/../c/d.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    struct stat old;
    // stat fails for a target that is not there, including the end of a dangling link; the save
    // then creates it.
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return fail("cannot save as " + target.string() + ": it is a folder");

    // Built before any file is created, so running out of memory here leaves nothing to clean up.
    const std::vector<uint8_t> bytes = workbookStream();
    if (bytes.empty()) return false; // out of memory, reason set
    // This limit also keeps the cast to uint32_t below from losing bits.
    if (bytes.size() > 0x7FFFFFFF) return fail("the workbook is too large");

    // A new name beside the target, created here and only here (never an
    // existing file or a link), so that nobody else can read it before its
    // permissions are settled: private while an existing file is replaced.
    const int fd = createUniqueBeside(target, replacing ? 0600 : 0666, temp);
    if (fd < 0)
        return fail("cannot create a new file beside " + target.string() + ": " + std::strerror(errno));
    struct stat created;
    // The device and inode noted here identify our file; they are compared with whatever bears the
    // name just before the rename.
    const bool measured = ::fstat(fd, &created) == 0;
    ::close(fd);
    if (!measured) return fail("cannot look at " + temp.string() + ": " + std::strerror(errno));

    bool ok = container_->create(temp.u16string());
    if (!ok) return fail(container_->lastError());
    ok = container_->makeFile(kStreamName) == CompoundDocument::Ok &&
         container_->writeStream(kStreamName, bytes.data(), uint32_t(bytes.size())) == CompoundDocument::Ok;
    // close() stands first so that it runs even when writing failed, and its own failure counts
    // too.
    ok = container_->close() && ok;
    if (!ok) return fail("writing " + temp.string() + " failed (is the disk full?)");
    {
        // Read the new file back before it replaces anything.
        CompoundDocument check;
        std::vector<uint8_t> back;
        if (!check.open(temp.u16string(), BlockFile::Read) ||
            check.readStream(kStreamName, back) != CompoundDocument::Ok || back != bytes)
            return fail("the file written as " + temp.string() + " does not read back as written");
    }
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // data had not reached the disk.
    if (!syncFile(temp)) return fail("cannot write " + temp.string() + " to disk: " + std::strerror(errno));
    if (replacing) {
        // The owner only where the user may change it (as root, or the
        // group when the user belongs to it); then the mode, which a change
        // of owner may have reduced.
        if (::chown(temp.c_str(), old.st_uid, old.st_gid) != 0) {
            // A user id of -1 leaves the owner alone and changes just the group. If that fails as
            // well, the save goes on with the group the file was created with.
            const int ignored = ::chown(temp.c_str(), uid_t(-1), old.st_gid);
            (void)ignored;
        }
        // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky
        // bits: 0100644 becomes 0644.
        if (::chmod(temp.c_str(), old.st_mode & 07777) != 0)
            return fail("cannot give " + temp.string() + " the permissions of " + target.string() + ": " +
                        std::strerror(errno));
    }
    struct stat now;
    // lstat does not follow links, so a link now standing under the temporary name is compared as
    // itself and does not match.
    if (::lstat(temp.c_str(), &now) != 0 || now.st_dev != created.st_dev || now.st_ino != created.st_ino) {
        temp.clear(); // not ours any more: left alone
        return fail("the new file beside " + target.string() + " was replaced while it was written");
    }
    // Asked this late because the target's permissions may have changed while the new file was
    // written.
    const std::string refused = replacementRefusal(target);
    if (!refused.empty()) return fail("cannot replace " + target.string() + ": " + refused);
    // Both names are in one folder, so the rename swaps the file in one step: another program
    // opening the target finds the old or the new workbook, not a partial one.
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + target.string() + ": " + std::strerror(errno));
    // The temporary name no longer exists, so there is nothing left to remove.
    temp.clear();
    return true;
}
