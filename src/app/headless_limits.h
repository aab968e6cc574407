#pragma once
// How long the headless game gives a level, from the race's length (world
// units from the start line to the finish line): a stalled level must end
// the run, while a long track must still be played to its end.
//
// Paces: the player's runner covers about 5 units a second and the slowest
// rivals about 3, so on a track of L units the last rival comes in up to
// about L / 7.5 seconds after the player. Both limits leave a wide margin.

// Game seconds the autopilot waits, once the end panel is up, for rivals
// still running before it goes on: 60, or L / 4 on tracks longer than 240.
float RivalWaitSeconds(float raceDistance);

// Seconds of frames (at the headless frame time) a level may take from its
// load to the next level's request before the run counts as stalled:
// 120 + 0.75 L, which covers the prompt, the countdown, the player's run at
// a crawl of 2 units a second, the rivals' wait and the end panel.
float HeadlessLevelSeconds(float raceDistance);
