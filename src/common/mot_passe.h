// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The teacher password rule, apart from the prompt that asks for it.
//
// A teacher password is kept as a digest: a salted, deliberately slow key derivation (Argon2id,
// from libsodium) of the password in capitals, as every prompt takes it in any case. The group
// file readable by the class's accounts then tells nothing of it. A group file of an earlier
// version holds it in clear (once unscrambled): still accepted, and stored as a digest at the
// next save of the settings.
#include <QString>
struct EtatCommun;

// True for a stored digest (never a password typed in the settings, which is shorter).
bool est_empreinte(const QString& stocke);
// The digest of a password, to store; empty if the library fails (out of memory).
QString empreinte_mot_passe(const QString& mot_passe);
// True when the answer is the password stored as `stocke` (a digest, or a clear password of an
// older file), in any case.
bool mot_passe_correspond(const QString& stocke, const QString& reponse);
// The form to store for a password: the digest of a clear one, a digest as it is, an empty
// password as empty (a group protected by an empty password).
QString forme_a_enregistrer(const QString& mot_passe);

// True when the answer is the teacher password or the computer's rescue password (when the
// administrator set one), in any case. The answer is compared as given: the prompt trims it.
bool mot_passe_accepte(const EtatCommun& etat, const QString& reponse);
