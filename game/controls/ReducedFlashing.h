#pragma once

// The player's "reduced flashing" choice: flash overlays are drawn at well under half their
// strength and screen shakes move a fraction as far. Kept in the stored settings (Prefs) and
// handed to the renderer at start and whenever it changes.
class ReducedFlashing {
public:
    // The share of a flash overlay that is drawn while the choice is on.
    static constexpr float FLASH_STRENGTH = 0.4f;
    // The share of a screen shake's reach while the choice is on.
    static constexpr float SHAKE_SCALE = 0.3f;

    static bool IsOn();
    // Stores the choice and applies it at once.
    static void Set(bool reduced);
    // Gives the renderer of the current engine the stored choice's flash strength.
    static void Apply();

    // 1 normally; the softened shares while the choice is on.
    static float FlashScale();
    static float ShakeScale();
};
