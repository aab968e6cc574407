#pragma once
// The prompt panel's template: the TutorialManager with its container, hand, ripple, label and tap
// area, the appear animation and the animator controller of the five gesture states.
//
// Layout, on a full-screen root below the canvas (canvas units of the 1080 x 1920 reference):
//   root        CanvasGroup, Animator (unscaled time: the hand moves while the game is frozen),
//               TweenAnimation (unscaled: fades the group in over 0.25 s and grows the root from
//               0.92 to full size over 0.3 s), TutorialManager
//   Container   the tinted backing (sliced "panel" sprite) across the lower middle of the screen
//     Ripple    a ring under the finger that widens on each tap
//     Hand      the "hand" sprite; the gesture states move it, its fingertip at its top
//     Label     the prompt's text under the gesture
//   Tap Area    an invisible button over the whole screen, shown with the panel
//
// Gesture motions (the animator states, each looping):
//   TapTutorial        1.0 s: the hand comes down 50 units in 0.25 s, shrinks to 0.85 as it
//                      presses, holds until 0.5 s and lifts by 0.8 s; the ripple widens from
//                      0.3 to 1.3 between 0.25 and 0.8 s.
//   MoveTutorial       1.6 s: pressed (0.85), the hand drags 220 units right in 0.8 s, and back.
//   SwipeUpTutorial    1.2 s: press at 0.1 s, a 400-unit stroke up by 0.6 s, lift by 0.7 s, held
//   SwipeDownTutorial  at the end until 0.9 s, then back to the start in 0.05 s.
//   SwipeLeftTutorial  The same strokes down and right to left.

#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "tutorial/tutorial_manager.h"

// The one shared controller asset, made on first use and kept until the program ends.
const engine::AnimatorController& TutorialPanelAnimatorController();

// Builds the panel as the last child of `canvas` (so it draws above what is already there).
Velmora::Widgets::TutorialManager& BuildTutorialPanel(engine::GameObject& canvas);
