/*
 * Checks that one naming request is open at a time and that a proposed name reaches the picture it
 * was asked for. begin() takes the picture's path, and end() hands it back and makes room for the
 * next request.
 */
#include "presenter/PictureNaming.h"

#include <QStringList>

#include <gtest/gtest.h>

using presenter::PictureNaming;

TEST(PictureNaming, OneRequestAtATimeForThePictureAskedFor)
{
    PictureNaming naming;
    EXPECT_FALSE(naming.busy());
    EXPECT_FALSE(naming.begin(QString()));
    EXPECT_FALSE(naming.busy());
    ASSERT_TRUE(naming.begin("/pics/first.jpg"));
    EXPECT_FALSE(naming.begin("/pics/second.jpg"));
    // The refused second request must not replace the first picture.
    EXPECT_EQ(naming.picture(), "/pics/first.jpg");
    EXPECT_EQ(PictureNaming::busyText(naming.picture()),
              "A file name is still being recognised for first.jpg. Please ask again when it has been proposed.");
    EXPECT_EQ(naming.end(), "/pics/first.jpg");
    EXPECT_FALSE(naming.busy());
    EXPECT_EQ(naming.end(), QString());
    EXPECT_TRUE(naming.begin("/pics/second.jpg"));
}

TEST(PictureNaming, NameGoesToThePictureOrIsReportedGone)
{
    QStringList asked;
    // Builds a callback that acts like a list holding one picture: it notes each question and
    // accepts only the held path. That path is copied, as the callback outlives the parameter.
    const auto listHolding = [&](const QString &held) {
        return [&asked, held](const QString &path, const QString &stem) {
            asked << path + '=' + stem;
            return path == held;
        };
    };
    EXPECT_EQ(PictureNaming::propose("/pics/a.jpg", "Invoice", listHolding("/pics/a.jpg")), QString());
    EXPECT_EQ(PictureNaming::propose("/pics/b.jpg", "Invoice", listHolding("/pics/a.jpg")),
              "b.jpg is no longer in the list, so it is not renamed.");
    EXPECT_EQ(asked, (QStringList{"/pics/a.jpg=Invoice", "/pics/b.jpg=Invoice"}));
    // Without a callback a message comes back, since an empty string would mean success.
    EXPECT_FALSE(PictureNaming::propose("/pics/a.jpg", "x", nullptr).isEmpty());
}
