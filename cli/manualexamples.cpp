// The manual's examples; the files they read are installed in /usr/share/doc/zorvan/examples/.
#include "cli/manualexamples.h"

// Holds the manual's examples as a plain table, in the order they are shown, with the count worked
// out from the table itself. Each entry pairs a command with its expected output, so a change in
// what a command prints has to be made here too. The order matters: the gt --readings entry reads
// the readings.csv that the noise entry before it writes, by a relative path, so both need the
// same working directory.
const ManualExample kManualExamples[]{
    {"A measured dish, worked back from its rim diameter and depth:", "測ったパラボラの直径と深さから:",
     "zorvan-calc existing --diameter 1200 --depth 187.5",
     "f/D 0.40\n"
     "Фокус 480.00 mm\n"
     "Угол раскрыва 128.03 Градусов\n"
     "Потери на краю 2.86 дБ\n"},
    {"G/T from the page's AF voltages, with the sun's place and the correction for its size:",
     "ページの AF 電圧から G/T を、太陽の位置と大きさの補正とともに:",
     "zorvan-calc gt --locator KP20le --time 2025-02-16T10:00Z \\\n    --dish 3000 --freq 10368",
     "Измерение: дата и время 2025-02-16 @ 10:00 UTC\n"
     "EL= 17.4  AZ= 171.3\n"
     "...\n"
     "G/T с поправкой = 17.85  db/k\n"},
    {"The steps of a sun-noise recording as readings, and the G/T of that series with its interval:",
     "太陽雑音の録音の段差を読み取りにし、その G/T を区間とともに:",
     "zorvan-calc noise --steps \\\n"
     "    --file /usr/share/doc/zorvan/examples/sun-noise.wav \\\n"
     "    --start 2025-02-16T10:00:00Z --readings-out readings.csv",
     "Холод -29.94 db\n"
     "...\n"
     "Шум Солнца 7.07 ± 0.03 db\n"
     "Разброс 2.52 %, по радиометру 3.16 % (1/√(Bτ))\n"},
    {nullptr, nullptr, "zorvan-calc gt --readings readings.csv --freq 1296 --flux 120",
     "Измерение: дата и время 2025-02-16 @ 10:00 UTC\n"
     "...\n"
     "G/T = 3.34 (−1.58/+1.15) db/k (95 %, n = 2)\n"
     "...\n"},
    {"The solar flux at 1296 MHz from a kept list, nearest a measurement's time:",
     "保存した一覧から、測定の時刻に一番近い 1296 MHz のフラックス:",
     "zorvan-calc flux --freq 1296 \\\n"
     "    --file /usr/share/doc/zorvan/examples/solar_radio_flux.txt \\\n"
     "    --time 2025-02-21T06:00Z",
     "2025 Feb 21, 1296.00 MHz\n"
     "...\n"
     "Ближайший: Learmonth, -1.0 ч: 124.8\n"
     "Разброс 5.3 % (0.22 db), станций 4\n"},
    {"The true paraboloid of points measured along a dish, and its picture:",
     "パラボラに沿って測った点の放物面と、その図:",
     "zorvan-calc fit --out fit.png \\\n    --points /usr/share/doc/zorvan/examples/dish-profile.csv",
     "Фокус 480.68 ± 0.70 mm\n"
     "...\n"
     "Годится до 24048 MHz (потери < 1 дБ)\n"},
};
// The count follows the table when an entry is added or removed; with the 6 above it is 6. It has
// to be computed here, because the header declares the array without a size and sizeof cannot be
// taken of it there.
const int kManualExampleCount = sizeof kManualExamples / sizeof kManualExamples[0];
