// A captured picture's thumbnail: highlighted at once and when its flight lands.
#include "presenter/ThumbnailLanding.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include "FakeHost.h"

#include <QGraphicsScene>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The list is declared last, so it is destroyed first, while the host whose address it was given
// and the folder still exist.
struct LandingFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeHost host;
    std::unique_ptr<ImageListWin> list;

    void SetUp() override
    {
        host.folder = dir.path();
        list = std::make_unique<ImageListWin>(&host, imagelist::Variant::Pictor);
    }
    // The item goes into both the scene, which takes ownership, and the list's thumbnails. No
    // picture is written at the path it is given.
    ImageThumbnail *add(const QString &name)
    {
        auto *t = new ImageThumbnail(name, dir.path() + "/" + name, list.get(), nullptr);
        list->scene->addItem(t);
        list->thumbnails.append(t);
        return t;
    }
};

}  // namespace

TEST_F(LandingFixture, TheThumbnailBecomesTheOnlyCurrentOneAndShows)
{
    ImageThumbnail *older = add("a.jpg");
    ImageThumbnail *captured = add("b.jpg");
    // The older one starts as current, so the 0 expected below shows that the highlight moved away
    // from it.
    older->SetFocusFrame();
    captured->setVisible(false);
    presenter::highlightThumbnail(captured);
    EXPECT_EQ(older->current, 0);
    EXPECT_EQ(captured->current, 1);
    EXPECT_TRUE(captured->isVisible());
    presenter::highlightThumbnail(nullptr);  // nothing happens
    EXPECT_EQ(captured->current, 1);
}

TEST_F(LandingFixture, TheLandingMarksTheThumbnailAgainUnlessItWasRemoved)
{
    ImageThumbnail *captured = add("b.jpg");
    ImageThumbnail *other = add("c.jpg");
    const std::function<void()> land = presenter::thumbnailLanding(captured);
    other->SetFocusFrame();  // the user clicked another one during the flight
    land();
    EXPECT_EQ(captured->current, 1);
    EXPECT_EQ(other->current, 0);

    // The callback is made while the thumbnail is alive and run after its deletion. The thumbnail
    // leaves the list first, so no dangling pointer stays there; its destructor takes it out of
    // the scene.
    const std::function<void()> lost = presenter::thumbnailLanding(other);
    list->thumbnails.removeAll(other);
    delete other;
    lost();  // lands on nothing
    EXPECT_EQ(captured->current, 1);
}
