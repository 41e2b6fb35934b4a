#pragma once

// The names of the undo steps, as Edit → Undo and Redo show them ("Undo Import Artwork"), each
// command's the same on every road to it. The pixel tools' strokes are named by their tools.
namespace StepName {
inline constexpr const char* ImportIcon = "Import Icon";
inline constexpr const char* Load = "Load";
inline constexpr const char* Clear = "Clear";
inline constexpr const char* ImportArtwork = "Import Artwork";
inline constexpr const char* ArtworkSettings = "Artwork Settings";
inline constexpr const char* FlattenLight = "Flatten for a Light Toolbar";
inline constexpr const char* FlattenDark = "Flatten for a Dark Toolbar";
inline constexpr const char* FlattenOther = "Flatten over Another Colour";
inline constexpr const char* Defringe = "Defringe";
inline constexpr const char* SnapNearKey = "Snap Near-Key Pixels";
inline constexpr const char* RecoverTransparency = "Recover Transparency";
inline constexpr const char* RecoverTransparencyAll = "Recover Transparency on All Slots";
inline constexpr const char* OpenSource = "Open Source";
inline constexpr const char* IconTheme = "New Skin from Icon Theme";
inline constexpr const char* Recover = "Recover";
inline constexpr const char* Cut = "Cut";
inline constexpr const char* Paste = "Paste";
inline constexpr const char* MoveIconLeft = "Move Icon Left";
inline constexpr const char* MoveIconRight = "Move Icon Right";
inline constexpr const char* UseLightArtwork = "Use Light Artwork";
// The slot editor's commands on the whole icon.
inline constexpr const char* MirrorHorizontally = "Mirror Horizontally";
inline constexpr const char* MirrorVertically = "Mirror Vertically";
inline constexpr const char* RotateClockwise = "Rotate Clockwise";
inline constexpr const char* RotateAnticlockwise = "Rotate Anticlockwise";
inline constexpr const char* Move = "Move";
inline constexpr const char* AddOutline = "Add Outline";
}  // namespace StepName
