#pragma once
// A tiny asset tree on disk with the files every update needs (the new-game
// data and the catalogues of one language), mounted as the "demo/" root.
#include <filesystem>
#include <string>

namespace testsupport {

// Writes the tree under `root` ("<root>/data/initial.json", ...), mounts it
// with lib::MountDirectory(root, true) and returns root. The caller unmounts
// with lib::MountDirectory("").
std::filesystem::path MountMinimalDemo(const std::filesystem::path& root, const std::string& lang);

// Adds what a story scene's drawer loads: the "next" indicator and the two
// voice blips.
void AddStoryDrawerAssets(const std::filesystem::path& root);

// Writes one file, making its folders.
void WriteTextFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testsupport
