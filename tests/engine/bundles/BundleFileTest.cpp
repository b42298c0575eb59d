/*
 * Writes bundle files with the shared fixture, then reads them back whole or after deliberate
 * damage to their bytes. Intact files must return their index and payloads unchanged. Damaged ones
 * must be refused with a matching reason, either by Open, which checks header and index, or by
 * ReadPayload, which checks the payload's content.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BundleFixture.h"
#include "support/FrameHarness.h"

namespace {

using engine::BundleFile;

class BundleFileTest : public ::testing::Test {
protected:
    support::FrameHarness harness_;
    // Depends on harness_ being initialised first, so it must stay declared after it.
    std::filesystem::path dir_ = harness_.RunDir() / "bundles";
};

TEST_F(BundleFileTest, IndexListsEveryAssetAndPayloadsComeBackByteForByte) {
    const auto sources = bundletest::EveryKind();
    const auto path = bundletest::WriteBundle(dir_, "common", sources);
    std::string error;
    const auto file = BundleFile::Open(path, error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(file->BundleName(), "common");
    EXPECT_EQ(file->Version(), BundleFile::kVersion);
    ASSERT_EQ(file->Entries().size(), sources.size());
    for (const auto& source : sources) {
        const engine::BundleEntry* entry = file->Find(source.name);
        ASSERT_NE(entry, nullptr) << source.name;
        EXPECT_EQ(entry->kind, source.kind);
        const auto payload = file->ReadPayload(*entry, error);
        ASSERT_TRUE(payload.has_value()) << error;
        EXPECT_EQ(*payload, source.payload);
    }
    EXPECT_EQ(file->Find("Assets/Missing"), nullptr);
}

TEST_F(BundleFileTest, IndexIsReadWithoutPayloads) {
    // Opening checks the index against the file's size but reads no payload: damage to a payload
    // shows only when its asset is read.
    const auto path = bundletest::WriteBundle(dir_, "big", {{"Assets/Big", engine::AssetKind::Text, std::string(4096, 'x')}});
    std::string bytes = bundletest::ReadBytes(path);
    std::string error;
    // Opened while the file is intact and kept, so that its index can be used after the file on
    // disk has changed.
    const auto whole = BundleFile::Open(path, error);
    ASSERT_TRUE(whole.has_value()) << error;
    // Removes as many bytes as the payload holds and leaves the index whole. The string itself
    // stays uncut for the next step.
    bundletest::WriteBytes(path, bytes.substr(0, bytes.size() - 4096));
    // Cut payloads: the entries now point outside the file, which the index check refuses.
    EXPECT_FALSE(BundleFile::Open(path, error).has_value());
    EXPECT_NE(error.find("outside the file"), std::string::npos) << error;
    // Changes one 'x' of the payload but keeps the file size, so the index check still passes and
    // Open succeeds.
    bytes[bytes.size() - 1] = 'y';
    bundletest::WriteBytes(path, bytes);
    ASSERT_TRUE(BundleFile::Open(path, error).has_value()) << error;
    // The failure shows up through the object opened before the damage, so the payload is read
    // from disk at this call and not at Open.
    EXPECT_FALSE(whole->ReadPayload(whole->Entries()[0], error).has_value());
    EXPECT_NE(error.find("fails its check"), std::string::npos) << error;
}

TEST_F(BundleFileTest, DamagedFilesAreRefusedWithAReason) {
    const auto good = bundletest::ReadBytes(bundletest::WriteBundle(dir_, "good", bundletest::EveryKind()));
    struct Case {
        const char* name;
        // Takes the bytes by value, so each case damages its own copy and good stays intact for
        // the next one.
        std::function<std::string(std::string)> damage;
        const char* reason;
    };
    // Ordered from the start of the file inwards: length, magic, version, index length, then an
    // index entry. Cutting at kHeaderSize + 5 keeps the full header but only five bytes of index.
    const std::vector<Case> cases = {
        {"empty", [](std::string) { return std::string(); }, "too short"},
        {"header cut", [](std::string b) { return b.substr(0, 10); }, "too short"},
        {"foreign magic", [](std::string b) { b[0] = 'X'; return b; }, "not a bundle"},
        {"newer version", [](std::string b) { b[4] = 2; return b; }, "unsupported bundle version 2"},
        {"index cut", [](std::string b) { return b.substr(0, BundleFile::kHeaderSize + 5); }, "truncated bundle index"},
        {"index length beyond file", [](std::string b) { b[15] = 0x7F; return b; }, "truncated bundle index"},
        {"unknown kind",
         [](std::string b) {
             // The first entry's kind byte follows its name in the index.
             const std::string name = "Assets/UI/Panel_Login";
             b.at(b.find(name) + name.size()) = 99;
             return b;
         },
         "unknown kind 99"},
    };
    for (const Case& c : cases) {
        const auto path = dir_ / c.name;
        bundletest::WriteBytes(path, c.damage(good));
        std::string error;
        EXPECT_FALSE(BundleFile::Open(path, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // The folder exists by now because WriteBundle created it, so only the file is absent.
    EXPECT_FALSE(BundleFile::Open(dir_ / "never-written", error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
