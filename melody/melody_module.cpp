// The module the program loads at the first play: FluidSynth, Qt Multimedia and what they bring
// come into the process only then.
#include <QtGlobal>

#include "melody/synth_player.h"

extern "C" Q_DECL_EXPORT melody::MelodyPlayer* discCatalogMelodyPlayer(melody::MelodyPlayer::Listener listener) {
  return new melody::SynthPlayer(std::move(listener), {});
}
