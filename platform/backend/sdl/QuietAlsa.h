// alsa-lib prints every error of its own on standard error: one failed
// open of the default device on a machine without a sound card is eight
// lines ("ALSA lib pcm.c:...: Unknown PCM default"). The SDL backend says
// once itself that there is no sound, so ALSA's own lines are turned off.
#pragma once

// Gives alsa-lib an error handler that prints nothing, when the library
// is there (SDL links it or loads it; it is found through dlopen and
// dlsym, so neither its headers nor a link to it are needed). Once is
// enough: the handler stays for the process.
void SilenceAlsaErrors();
