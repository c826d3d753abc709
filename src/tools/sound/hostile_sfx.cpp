/*
 * Builds a table of key and function pairs out of Synth's tones, noises and silences. Calling
 * recipes() synthesises nothing yet: the lambdas capture nothing, so they convert to the plain
 * function pointers of SfxRecipe, and samples are made when a caller runs make. Tones and noises
 * fade out by themselves, so reversing one gives a swell that peaks at its end, the shape behind
 * many of the warnings. The table's order is the order in which PlaceholderAudio renders the
 * files.
 */
#include "tools/sound/hostile_sfx.h"

namespace tarvik {
namespace {

using S = Synth;

// The pitch is held, but the tone still fades to nothing, so beeps set close together are heard as
// separate.
Sound beep(double hz, double duration) {
    return S::tone(hz, hz, duration, 0.5, 0.3);
}

/// A low, heavy impact: felt more than heard.
Sound thud(double low_hz, double duration, double volume) {
    // thud(70, ...) drops from 70 to 31.5 Hz. The noise stops at 80 % of the duration, which
    // leaves the end to the falling tone.
    return S::mix({S::tone(low_hz, low_hz * 0.45, duration, 0.5, volume),
                   S::noise(duration * 0.8, volume * 0.85, 0.03)});
}

/// A beast's voice: two buzzing partials falling together over rough noise.
Sound roar(double hz, double duration, double volume) {
    // roar(220, ...) falls from 220 to 110 Hz while the second partial falls from about 150 to 79
    // Hz. Their ratio moves from 0.68 to 0.72, so the two never lock into one fixed interval.
    return S::mix({S::tone(hz, hz * 0.5, duration, 0.25, volume),
                   S::tone(hz * 0.68, hz * 0.36, duration, 0.5, volume * 0.6),
                   S::noise(duration, volume * 0.9, 0.1)});
}

Sound dog_bark() {
    return S::mix({S::tone(650, 280, 0.09, 0.35, 0.5), S::noise(0.07, 0.5, 0.3)});
}

}  // namespace

SfxRecipes HostileSfx::recipes() {
    return {
        // Enemies.
        {"dog_growl",
         [] {
             // Seven units of 0.06 s without a gap last 0.42 s. Each unit has its own attack and
             // fade, so the level pulses about 17 times a second, and that makes the growl's
             // rattle.
             return S::train(S::mix({S::tone(110, 90, 0.06, 0.2, 0.4), S::noise(0.06, 0.3, 0.1)}),
                             7, 0.0);
         }},
        {"dog_bark", [] { return S::train(dog_bark(), 2, 0.07); }},
        {"enemy_explosion",
         [] {
             return S::mix({S::noise(0.5, 0.85, 0.05), S::tone(120, 40, 0.4, 0.5, 0.6)});
         }},
        {"sniper_laser", [] { return S::tone(2000, 2400, 0.3, 0.5, 0.16); }},
        {"drone_lock",
         [] {
             // The gap shrinks from 0.08 to 0.04 s before the higher, longer last beep, so the
             // lock seems to close in; the whole lasts 0.34 s.
             return S::concat({beep(1600, 0.04), S::silence(0.08), beep(1600, 0.04),
                               S::silence(0.04), beep(2000, 0.14)});
         }},
        {"drone_dive",
         [] {
             return S::mix({S::tone(1800, 400, 0.5, 0.5, 0.3), S::noise(0.5, 0.2, 0.5)});
         }},
        {"heli_bay_open",
         [] {
             return S::concat(
                 {S::mix({S::tone(240, 200, 0.08, 0.3, 0.4), S::noise(0.08, 0.5, 0.4)}),
                  S::noise(0.3, 0.3, 0.5)});
         }},
        {"tank_aim",
         [] {
             // Both tones glide by the same ratio, so the quiet one stays exactly an octave above
             // the other: 260 and 520 Hz at the start, 340 and 680 at the end.
             return S::mix({S::tone(260, 340, 0.3, 0.3, 0.25), S::tone(520, 680, 0.3, 0.5, 0.08)});
         }},
        {"turret_charge", [] { return S::reverse(S::tone(1600, 200, 0.5, 0.5, 0.3)); }},
        // Every boss.
        {"boss_intro",
         [] {
             // The reversed tone climbs from 55 to 110 Hz and swells, while the second climbs from
             // 82 to 165 Hz and fades, so the weight passes from one to the other.
             return S::mix(
                 {S::reverse(S::tone(110, 55, 1.0, 0.5, 0.5)), S::tone(82, 165, 1.0, 0.3, 0.25)});
         }},
        {"boss_hit",
         [] {
             return S::mix({S::noise(0.06, 0.6, 0.4), S::tone(180, 150, 0.08, 0.5, 0.5)});
         }},
        {"boss_phase",
         [] {
             return S::concat(
                 {S::tone(400, 800, 0.25, 0.5, 0.4), S::tone(800, 400, 0.25, 0.5, 0.4)});
         }},
        {"boss_part_destroyed",
         [] {
             // The parts start together and end at 0.15, 0.55 and 0.7 s, so the sound thins from a
             // bright crack to bare noise.
             return S::mix({S::noise(0.7, 0.95, 0.035), S::tone(95, 30, 0.55, 0.5, 0.8),
                            S::tone(1200, 700, 0.15, 0.3, 0.15)});
         }},
        {"boss_death",
         [] {
             return S::mix({S::tone(300, 40, 1.2, 0.5, 0.6), S::noise(1.2, 0.6, 0.05)});
         }},
        {"boss_explode_final",
         [] {
             // Soon after the attack the two tones alone can add up to nearly 0.9 + 0.4 = 1.3,
             // beyond the nominal range, so the loudest moments depend on the clamp in the WAV
             // writer.
             return S::mix({S::noise(2.0, 1.0, 0.015), S::tone(60, 20, 1.6, 0.5, 0.9),
                            S::tone(160, 40, 0.6, 0.5, 0.4)});
         }},
        // The swamp creature.
        {"swamp_bubbles",
         [] {
             // Each blip rises by an octave. Uneven starting pitches and gaps keep the four from
             // sounding like a regular beat.
             return S::concat({S::tone(300, 600, 0.04, 0.5, 0.25), S::silence(0.05),
                               S::tone(250, 500, 0.05, 0.5, 0.25), S::silence(0.08),
                               S::tone(350, 700, 0.04, 0.5, 0.25), S::silence(0.04),
                               S::tone(280, 560, 0.05, 0.5, 0.2)});
         }},
        {"swamp_creature_emerge",
         [] {
             return S::mix({S::reverse(S::noise(0.6, 0.6, 0.08)), S::tone(80, 140, 0.6, 0.4, 0.3)});
         }},
        {"swamp_creature_roar", [] { return roar(220, 0.9, 0.5); }},
        {"swamp_creature_charge",
         [] {
             // Reversing after the mix turns tone and noise together, so they peak at the same
             // moment and the pitch rises from 150 to 400 Hz.
             return S::reverse(
                 S::mix({S::tone(400, 150, 0.5, 0.3, 0.35), S::noise(0.5, 0.4, 0.15)}));
         }},
        {"swamp_creature_dive",
         [] {
             return S::mix({S::noise(0.5, 0.7, 0.25), S::tone(300, 80, 0.4, 0.5, 0.3)});
         }},
        // The walking machines: steps, weapons and their warnings.
        {"boss_step", [] { return thud(70, 0.2, 0.7); }},
        {"boss_stomp", [] { return thud(60, 0.4, 0.9); }},
        {"boss_slam",
         [] {
             return S::mix({thud(90, 0.5, 0.9), S::tone(800, 600, 0.1, 0.3, 0.2)});
         }},
        {"boss_steam", [] { return S::noise(0.6, 0.35, 0.9); }},
        {"boss_charge",
         [] {
             // Swells over the windup so the dash is heard before it arrives.
             return S::reverse(
                 S::mix({S::tone(160, 50, 0.7, 0.4, 0.55), S::noise(0.7, 0.45, 0.05)}));
         }},
        {"boss_ram",
         [] {
             // The reversed noise is loudest where it ends, at 0.4 s, and the impact starts right
             // there; a silence between them would break the run into the hit.
             return S::concat(
                 {S::reverse(S::noise(0.4, 0.6, 0.06)),
                  S::mix({S::noise(0.3, 0.9, 0.05), S::tone(100, 40, 0.3, 0.5, 0.7)})});
         }},
        {"boss_engine_rev",
         [] {
             // Reversed, the first tone rises from 60 to 200 Hz, the pitch at which the second
             // begins, so the rev passes its top without a jump in pitch.
             return S::concat(
                 {S::reverse(S::tone(200, 60, 0.6, 0.3, 0.5)), S::tone(200, 120, 0.3, 0.3, 0.5)});
         }},
        {"boss_crane",
         [] {
             // Eight clicks of 0.02 s and seven gaps of 0.05 s take 0.51 s, so the 0.56 s motor
             // tone outlasts them slightly. A change to the count or gap needs a matching tone
             // length.
             return S::mix({S::train(S::tone(700, 650, 0.02, 0.5, 0.25), 8, 0.05),
                            S::tone(150, 220, 0.56, 0.2, 0.2)});
         }},
        {"boss_gatling_spin", [] { return S::reverse(S::tone(900, 100, 0.6, 0.15, 0.3)); }},
        {"boss_mortar_load",
         [] {
             return S::concat(
                 {S::mix({S::tone(500, 480, 0.06, 0.3, 0.35), S::noise(0.04, 0.5, 0.4)}),
                  S::silence(0.08),
                  S::mix({S::tone(300, 280, 0.08, 0.3, 0.4), S::noise(0.05, 0.6, 0.3)})});
         }},
        {"boss_siren",
         [] {
             // One wail goes from 500 up to 900 Hz and back in 0.6 s. It starts and ends at the
             // same pitch and near silence, so copies can follow without a gap.
             const Sound wail = S::concat(
                 {S::reverse(S::tone(900, 500, 0.3, 0.5, 0.3)), S::tone(900, 500, 0.3, 0.5, 0.3)});
             return S::train(wail, 2, 0.0);
         }},
        {"boss_lock_on",
         [] {
             return S::concat({beep(1200, 0.05), S::silence(0.05), beep(1200, 0.05),
                               S::silence(0.05), beep(1800, 0.2)});
         }},
        {"boss_roar", [] { return roar(180, 0.8, 0.5); }},
        {"boss_beam_charge", [] { return S::reverse(S::tone(2400, 300, 0.8, 0.5, 0.3)); }},
        {"boss_beam_fire",
         [] {
             return S::mix({S::tone(300, 280, 0.8, 0.5, 0.35), S::tone(610, 590, 0.8, 0.3, 0.2),
                            S::noise(0.8, 0.3, 0.6)});
         }},
        {"boss_bay_open",
         [] {
             return S::concat({S::tone(120, 100, 0.15, 0.3, 0.4), S::noise(0.35, 0.35, 0.5)});
         }},
        {"boss_rockets_arm",
         [] {
             // train() puts no gap after its last copy, so the extra silence is what keeps the
             // 0.06 s spacing before the final beep.
             return S::concat(
                 {S::train(beep(900, 0.03), 3, 0.06), S::silence(0.06), beep(1400, 0.15)});
         }},
    };
}

}  // namespace tarvik
