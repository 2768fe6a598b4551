// Every allocation inside the library may fail: the calls then return false
// (or null) and nothing is thrown. Each allocation of a load and of a save is
// made to fail in turn.
#include "TestUtil.h"
#include "xls/XlsDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {
// Allocation number `failAt` (counted from arming) fails; 0 disarms.
long failAt = 0;
long counted = 0;
bool failed = false;
} // namespace

void* operator new(std::size_t size)
{
    if (failAt > 0 && ++counted == failAt) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace xlstest;

namespace {
// Runs `call` on a new document with allocation n failing, for n = 1, 2, ...
// until a run makes no failing allocation; true when nothing was thrown.
template <class F> bool survivesEveryFailure(F call, long& runs)
{
    for (long n = 1;; ++n) {
        auto doc = std::make_unique<XlsDocument>();
        counted = 0;
        failed = false;
        failAt = n;
        bool threw = false;
        try {
            call(*doc);
        } catch (...) {
            threw = true;
        }
        failAt = 0;
        doc.reset();
        if (threw) {
            ADD_FAILURE() << "an exception left the library when allocation " << n << " failed";
            return false;
        }
        if (!failed) {
            runs = n;
            return true;
        }
    }
}
} // namespace

TEST(AllocationFailures, LoadAndSaveReturnFalseInsteadOfThrowing)
{
    TempDir dir;
    const std::u16string in = fixture("libreoffice_formulas.xls").u16string();
    const std::u16string out = (dir / "out.xls").u16string();
    const std::vector<uint8_t> bytes = readFile(fixture("xlwt_mixed.xls"));
    long runs = 0;
    EXPECT_TRUE(survivesEveryFailure(
        [&](XlsDocument& doc) {
            if (!doc.loadFile(in)) {
                EXPECT_EQ(doc.sheetCount(), 0);
                EXPECT_FALSE(doc.lastError().empty());
            }
        },
        runs));
    EXPECT_GT(runs, 20);
    EXPECT_TRUE(survivesEveryFailure(
        [&](XlsDocument& doc) { doc.loadBuffer(bytes.data(), bytes.size()); },
        runs));
    XlsDocument source;
    ASSERT_TRUE(source.loadFile(in)) << source.lastError();
    EXPECT_TRUE(survivesEveryFailure(
        [&](XlsDocument&) {
            if (!source.saveToFile(out)) {
                EXPECT_FALSE(source.lastError().empty());
            }
        },
        runs));
    EXPECT_GT(runs, 20);
    EXPECT_TRUE(survivesEveryFailure(
        [&](XlsDocument& doc) {
            if (doc.createBlank(3))
                if (XlsCell* c = doc.sheetAt(2)->cellAt(40, 3)) c->setWideText(u"a text long enough to need memory");
            doc.addWorksheet("More");
        },
        runs));
    // A save that failed part-way left nothing beside the target.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), "out.xls") << e.path();
    XlsDocument check;
    ASSERT_TRUE(check.loadFile(out)) << check.lastError();
}
