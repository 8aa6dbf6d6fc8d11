#pragma once
// The teacher password rule, apart from the prompt that asks for it.
#include <QString>
struct EtatCommun;

// True when the answer is the teacher password or the settings file's master password (when
// one is set), in any case. The answer is compared as given: the prompt trims it.
bool mot_passe_accepte(const EtatCommun& etat, const QString& reponse);
