#include "platform/win32/window_buffer.h"

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

// A back buffer that the system refuses to grow (out of GDI memory) keeps the bitmap it had,
// selected and whole, and a later size is made as usual.
TEST(WindowBufferTest, ABitmapTheSystemRefusesLeavesTheBufferItHad) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  {
    WindowBuffer buffer;
    EXPECT_FALSE(buffer.Fit(screen, 1 << 20, 1 << 20)) << "a terapixel bitmap was made";
    ASSERT_TRUE(buffer.Fit(screen, 20, 10));
    const HGDIOBJ first = GetCurrentObject(buffer.Dc(), OBJ_BITMAP);
    EXPECT_FALSE(buffer.Fit(screen, 20, 10)) << "the same size is kept, not made anew";
    EXPECT_FALSE(buffer.Fit(screen, 1 << 20, 1 << 20));
    EXPECT_EQ(GetCurrentObject(buffer.Dc(), OBJ_BITMAP), first);
    BITMAP held{};
    ASSERT_EQ(GetObjectW(first, sizeof held, &held), static_cast<int>(sizeof held))
        << "the selected bitmap was deleted";
    EXPECT_EQ(held.bmWidth, 20);
    EXPECT_EQ(held.bmHeight, 10);
    EXPECT_EQ(buffer.Width(), 20);
    EXPECT_TRUE(buffer.Fit(screen, 30, 30));
    EXPECT_EQ(GetObjectW(first, sizeof held, &held), 0) << "the old bitmap was not deleted";
  }
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace platform::win32
