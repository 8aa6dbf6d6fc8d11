// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Any settings file gives settings, never a crash; values never carry a line break.
#include "common/demarrage.h"
#include "commun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const Reglages r = lire_reglages(fuzz::ecrire(QStringLiteral("zumi.ini"), fuzz::octets(donnees, taille)));
    for (const QString& v : QStringList { r.mot_passe_secours, r.adresse_web } + r.contact)
        fuzz::verifier(
            !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')), "line break in a value", v);
    return 0;
}
