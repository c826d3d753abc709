/*
 * Registers the audio stream and player classes with ClassDB, then installs the stream format, so
 * one call at start-up sets up both creation by name and loading.
 */
#include "engine/audio/audio_classes.h"

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_format.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/object/class_db.h"

namespace tarvik {

void register_audio_classes() {
    ClassDB::register_class<AudioStream>();
    ClassDB::register_class<AudioStreamWav>();
    ClassDB::register_class<AudioStreamOgg>();
    ClassDB::register_class<AudioPlayer>();
    AudioStreamFormat::install();
}

}  // namespace tarvik
