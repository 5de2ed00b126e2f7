#pragma once
// Shared setup: the tests draw with the system font, and skip with a reason when the
// machine has none (or none with Chinese glyphs for the Chinese cases).
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Font.h"

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        font = eng::Font::Default();
        if (!font) GTEST_SKIP() << "no system font installed (scripts/install-deps adds fonts-wqy-microhei)";
    }
    bool HasChinese() const { return font && font->HasGlyph(U'开') && font->HasGlyph(U'金'); }

    std::shared_ptr<eng::Font> font;
};

#define SKIP_WITHOUT_CHINESE()                                                        \
    do {                                                                              \
        if (!HasChinese()) GTEST_SKIP() << "the system font has no Chinese glyphs"; \
    } while (0)
