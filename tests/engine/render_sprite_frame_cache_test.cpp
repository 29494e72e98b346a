// Sheets into named frames: lookup, broken sheets, and purges that must not take a frame from under
// a sprite that still shows it.
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "common/TemporaryFolder.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/render_fixture.h"

namespace eng::test {
namespace {

using SpriteFrameCacheTest = RenderTest;

// Checks the sprite frame cache and the texture cache by loading small sheets, looking frames and
// textures up by name, purging, and drawing what survives. Both caches are shared state reached
// through static access, so each test first loads what it needs. Ownership decides the purges: a
// frame counts as used while a sprite holds it, and a texture while something outside its cache
// holds it. Tests therefore drain the release pool before purging, so that references left from
// creation do not pass for use. The later tests swap the atlas file on disk to find out when its
// pixels are read.
SpriteFrameCache& cache() {
    return SpriteFrameCache::instance();
}

TEST_F(SpriteFrameCacheTest, ASheetGivesItsFramesByName) {
    LogCapture log;
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* red = cache().spriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->rect(), Rect(2, 2, 16, 16));
    EXPECT_EQ(red->originalSize(), Size(16, 16));
    EXPECT_EQ(red->offset(), Vec2());
    EXPECT_EQ(red->texture(), TextureCache::find("sheet.png"));
    SpriteFrame* trimmed = cache().spriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->offset(), Vec2(2, -1));
    EXPECT_EQ(trimmed->originalSize(), Size(12, 12));
    // The frame whose region leaves the atlas is skipped with a line; the rest load.
    EXPECT_EQ(cache().frameCount(), 5u);
    EXPECT_FALSE(cache().hasSpriteFrame("outside.png"));
    // One bad frame costs one line and does not make the load as a whole fail.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("outside.png"));
}

TEST_F(SpriteFrameCacheTest, AnUnknownNameIsNullWithALogLine) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    LogCapture log;
    // Lookup is case-sensitive: the sheet has "red.png", and that must not answer for "Red.png".
    EXPECT_EQ(cache().spriteFrameByName("Red.png"), nullptr);
    EXPECT_TRUE(log.contains("Red.png"));
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothingAndSayWhy) {
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"wrongformat.plist", "format 3"},
        {"missingatlas.plist", "nowhere.png"},
        {"absent.plist", "absent.plist"},
        {"broken.png", "broken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.file));
        // No case adds a frame, so the cases can share one cache without clearing it between
        // rounds.
        EXPECT_EQ(cache().frameCount(), 0u);
        EXPECT_FALSE(log.lines.empty());
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(SpriteFrameCacheTest, PurgingKeepsTheFramesSpritesStillShow) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
    // A plain pointer, valid after the drain and the purge only because the sprite holds the
    // frame.
    SpriteFrame* shown = sprite->displayFrame();
    // Without the drain, references still waiting in the pool could keep the other four frames in
    // use and the count below would not fall to 1.
    ReleasePool::drain();

    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().frameCount(), 1u);
    EXPECT_EQ(cache().spriteFrameByName("red.png"), shown);
    // The surviving frame still points into the atlas, so the atlas has to stay too.
    EXPECT_NE(TextureCache::find("sheet.png"), nullptr);

    // The sprite still draws its red square.
    sprite->setPosition(32, 32);
    drawFrame(sprite.get());
    EXPECT_EQ(scenePixel(32, 32).r, 255);

    // Loading the sheet again brings the purged frames back and keeps the shown one.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(cache().frameCount(), 5u);
    // The same object, not an equal one: a reload must not swap a frame that a sprite is showing,
    // or isFrameDisplayed-style comparisons by pointer would stop matching.
    EXPECT_EQ(cache().spriteFrameByName("red.png"), shown);
}

TEST_F(SpriteFrameCacheTest, PurgingEverythingAlsoDropsTheUnusedAtlas) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    ReleasePool::drain();
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().frameCount(), 0u);
    // No call to TextureCache is made here: purging the frames drops the atlas by itself once no
    // frame needs it.
    EXPECT_EQ(TextureCache::find("sheet.png"), nullptr);
    // A purged sheet must not be remembered as loaded, or this call would succeed and leave the
    // cache empty.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(cache().frameCount(), 5u);
}

TEST_F(SpriteFrameCacheTest, RemovingOneSheetLeavesTheOthers) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("other.plist"));
    // Five frames from the first sheet plus "yellow.png" from the second.
    EXPECT_EQ(cache().frameCount(), 6u);
    cache().removeSpriteFramesFromFile("other.plist");
    EXPECT_EQ(cache().frameCount(), 5u);
    EXPECT_FALSE(cache().hasSpriteFrame("yellow.png"));
    EXPECT_TRUE(cache().hasSpriteFrame("red.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("other.plist"));
    EXPECT_TRUE(cache().hasSpriteFrame("yellow.png"));
}

TEST_F(SpriteFrameCacheTest, AFrameAddedByHandReplacesASheetFrameWithoutLosingTheSheetsOthers) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    Texture* other = TextureCache::addImage("other.png");
    // The new frame takes over the name, and from then on the name no longer belongs to the sheet.
    cache().addSpriteFrame(SpriteFrame::create(other), "red.png");
    EXPECT_EQ(cache().spriteFrameByName("red.png")->texture(), other);
    cache().removeSpriteFramesFromFile("sheet.plist");
    // Removing the sheet takes its other four frames and leaves the one added by hand, so 5 - 4 =
    // 1.
    EXPECT_EQ(cache().frameCount(), 1u);
    EXPECT_TRUE(cache().hasSpriteFrame("red.png"));
}

using TextureCacheTest = RenderTest;

TEST_F(TextureCacheTest, LoadsOnceAndReportsBrokenFiles) {
    Texture* sheet = TextureCache::addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pixelWidth(), 64);
    EXPECT_EQ(sheet->pixelHeight(), 32);
    EXPECT_NE(sheet->sdlTexture(), nullptr);
    EXPECT_EQ(TextureCache::addImage("sheet.png"), sheet);
    // A bare name and a path through the data folder must lead to the same cache entry, or one
    // image would be held twice.
    EXPECT_EQ(TextureCache::addImage(renderDataDir() + "/sheet.png"), sheet);

    LogCapture log;
    EXPECT_EQ(TextureCache::addImage("broken.png"), nullptr);
    EXPECT_EQ(TextureCache::addImage("nowhere.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(TextureCacheTest, AnAssetFolderGivenRelativeToTheWorkingFolderLoadsSheetsAndTexturesOnce) {
    FileUtils::setAssetDirectory(std::filesystem::relative(renderDataDir()).string());
    Texture* sheet = TextureCache::addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    // Counted after the first load, so a second texture made for the same file would show as a
    // higher number.
    const int alive = Texture::liveCount();
    EXPECT_EQ(TextureCache::addImage("sheet.png"), sheet);
    EXPECT_EQ(Texture::liveCount(), alive);
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_NE(cache().spriteFrameByName("red.png"), nullptr);
    // The sheet loader finds its atlas by its own route, which must end at the entry made by
    // addImage above.
    EXPECT_EQ(cache().spriteFrameByName("red.png")->texture(), sheet);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesSparesTheOnesHeldElsewhere) {
    RefPtr<Texture> held = TextureCache::addImage("sheet.png");
    // The result is dropped, so after the drain only the cache holds this texture.
    TextureCache::addImage("other.png");
    ReleasePool::drain();
    TextureCache::removeUnusedTextures();
    EXPECT_EQ(TextureCache::find("sheet.png"), held.get());
    EXPECT_EQ(TextureCache::find("other.png"), nullptr);
}

// A copy of the test sheet in a folder of its own, whose atlas file a test can change after loading.
class SheetCopy {
public:
    SheetCopy() {
        for (const char* file : {"sheet.plist", "sheet.png"})
            std::filesystem::copy_file(renderDataDir() + "/" + file, m_folder / file);
        // Bare names such as "sheet.plist" now resolve to the copy, so tests must create this
        // object before they load anything.
        FileUtils::setAssetDirectory(m_folder.string());
    }
    // Runs before the members are destroyed, so the asset folder no longer points at the temporary
    // one when that goes.
    ~SheetCopy() { FileUtils::setAssetDirectory(renderDataDir()); }
    std::string atlas() const { return (m_folder / "sheet.png").string(); }
    // Replaces the atlas by a PNG of one colour.
    void paintAtlas(int width, int height, Color4B colour) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        ASSERT_TRUE(writePng(s, atlas()));
        SDL_FreeSurface(s);
    }
    // Keeps only the first `bytes` of the atlas: its header stays, its pixels are gone.
    void truncateAtlas(size_t bytes) const { std::filesystem::resize_file(atlas(), bytes); }

private:
    // Must stay declared before m_folder, which is initialised from it.
    TemporaryFolder m_temporary{"sheet-copy"};
    const std::filesystem::path m_folder = m_temporary.folder();
};

TEST_F(TextureCacheTest, ASheetsPixelsAreReadWhenFirstDrawnNotWhenItsFramesAreAdded) {
    const SheetCopy copy;
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* red = cache().spriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->rect(), Rect(2, 2, 16, 16));
    // The size is already known although no pixel has been decoded; frame regions can be checked
    // against it at load time.
    EXPECT_EQ(red->texture()->contentSize(), Size(64, 32));
    // Whatever the file holds at the first draw is what shows: the pixels were not read before.
    copy.paintAtlas(64, 32, {0, 0, 255, 255});
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(red);
    sprite->setPosition(32, 32);
    drawFrame(sprite.get());
    EXPECT_EQ(scenePixel(32, 32).b, 255);
    EXPECT_EQ(scenePixel(32, 32).r, 0);
    // Decoded once: a later change of the file no longer matters.
    copy.paintAtlas(64, 32, {0, 255, 0, 255});
    drawFrame(sprite.get());
    EXPECT_EQ(scenePixel(32, 32).b, 255);
}

TEST_F(TextureCacheTest, AnAtlasThatCannotBeDecodedAtItsFirstDrawLogsOnceAndDrawsNothing) {
    // Both files fail only after a good load. Forty bytes keep the 8-byte PNG signature and the
    // 25-byte header chunk, 33 in all, so the size is readable but the image is not. The smaller
    // picture decodes, but its 16 x 16 contradicts the 64 x 32 already promised to the frames.
    const struct {
        const char* what;
        std::function<void(const SheetCopy&)> spoil;
    } cases[] = {
        {"pixels cut off after the header", [](const SheetCopy& c) { c.truncateAtlas(40); }},
        {"replaced by a smaller picture",
         [](const SheetCopy& c) {
             c.paintAtlas(16, 16, {255, 255, 255, 255});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetCopy copy;
        ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
        Texture* atlas = TextureCache::find("sheet.png");
        ASSERT_NE(atlas, nullptr);
        // Has to come after the load, which needs an intact header, and before the first draw,
        // which reads the pixels.
        c.spoil(copy);
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
        sprite->setPosition(32, 32);
        // Opened after the load, whose own line about "outside.png" would spoil the count.
        LogCapture log;
        drawFrame(sprite.get());
        // The second draw shows that the failure is remembered: it neither retries with another
        // line nor draws.
        drawFrame(sprite.get());
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(litBox().empty());
        EXPECT_FALSE(atlas->loadPixels());
        EXPECT_EQ(atlas->contentSize(), Size(64, 32));
        // The caches outlive the round. The sprite lets go first, then frames and textures are
        // cleared, so the next case reads its own copy instead of meeting this failed atlas.
        sprite = nullptr;
        cache().removeAll();
        TextureCache::removeAll();
    }
}

}  // namespace
}  // namespace eng::test
