// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "reinitialisation.h"

#include "common/demarrage.h"
#include "common/demarrage_dossier.h"
#include "common/etat_commun.h"
#include "common/mot_passe.h"
#include "groupe.h"
#include "platform/fichiers.h"

#include <QTextStream>

#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

// Walks the group entries in list order and compares each list name with `classe`, both trimmed
// and without regard to case; for example, " CM1 " and "cm1" match.
int trouver_classe(const QString& chemin_groupes, const QString& classe, const QString& caption_110)
{
    int trouve = -1;
    for (const EntreeClasse& e : entrees_classes(chemin_groupes, caption_110)) {
        if (e.nom.trimmed().compare(classe.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // A second match ends the search at once, since the name cannot tell the groups apart.
        if (trouve >= 0)
            return -2;
        trouve = e.numero;
    }
    return trouve;
}

bool changer_mot_passe_classe(const QString& chemin_groupes, int num_classe, const QString& nouveau,
    const QString& caption_110, QString* erreur)
{
    // A group without a readable .PAR starts from the defaults: a blank name, which
    // ecrire_parametres writes as the default name, and no pupil passwords. Otherwise its name and
    // pupil option are kept.
    ParametresClasse p = lire_parametres(chemin_groupes, num_classe).value_or(ParametresClasse {});
    p.mot_passe_maitre = true;
    p.mot_passe = nouveau;
    return ecrire_parametres(chemin_groupes, num_classe, p, caption_110, erreur);
}

namespace {

const QString option_classe = QStringLiteral("--mot-de-passe");
const QString option_empreinte = QStringLiteral("--empreinte");

// One line of the standard input, not shown when it is a terminal; nothing at its end.
std::optional<QString> lire_cache(QTextStream& messages, const QString& invite)
{
    messages << invite << Qt::flush;
    termios avant {};
    // Echo is turned off only when the input is a terminal whose settings could be read. Piped
    // input is read as it comes and the settings are left alone.
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &avant) == 0;
    if (terminal) {
        termios sans_echo = avant;
        sans_echo.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sans_echo);
    }
    // fgets reads at most 511 bytes of a line; the rest of a longer line stays on the input.
    char ligne[512];
    const bool lu = std::fgets(ligne, sizeof ligne, stdin) != nullptr;
    // The settings are restored before the read result is checked, so echo comes back even at end
    // of input. The newline stands in for the Enter key, which was not shown.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
        messages << '\n' << Qt::flush;
    }
    if (!lu)
        return std::nullopt;
    // The bytes are taken in the local 8-bit encoding, and every trailing CR and LF is removed, so
    // "abc\r\n" gives "abc".
    QString texte = QString::fromLocal8Bit(ligne);
    while (texte.endsWith(QLatin1Char('\n')) || texte.endsWith(QLatin1Char('\r')))
        texte.chop(1);
    return texte;
}

// A new password typed twice, the same both times and not empty; nothing otherwise (told).
std::optional<QString> nouveau_mot_passe(QTextStream& messages)
{
    const std::optional<QString> premier = lire_cache(messages, QStringLiteral("Nouveau mot de passe : "));
    // The second prompt appears only when the first read gave a line.
    const std::optional<QString> second
        = premier ? lire_cache(messages, QStringLiteral("Le même, une deuxième fois : ")) : std::nullopt;
    // Only the first entry is tested for blanks. A password with blanks around it is kept as typed
    // and compared exactly with the second.
    if (!premier || !second || premier->trimmed().isEmpty()) {
        messages << "Aucun mot de passe n'a été tapé : rien n'a été changé.\n";
        return std::nullopt;
    }
    if (*premier != *second) {
        messages << "Les deux mots de passe tapés ne sont pas les mêmes : rien n'a été changé.\n";
        return std::nullopt;
    }
    return premier;
}

} // namespace

bool commande_administrateur(const QStringList& arguments)
{
    // Either option, anywhere among the arguments, selects the administrator command.
    return arguments.contains(option_classe) || arguments.contains(option_empreinte);
}

int executer_commande_administrateur(const QStringList& arguments, const QString& dossier_programme)
{
    QTextStream messages(stderr);
    const LieuxSysteme lieux = LieuxSysteme::du_systeme(dossier_programme);
    // When both options are given, --empreinte wins. Its lines go to the standard output and the
    // messages to the error output, so the output can be redirected on its own.
    if (arguments.contains(option_empreinte)) {
        const std::optional<QString> mot = nouveau_mot_passe(messages);
        if (!mot)
            return 1;
        const QString empreinte = empreinte_mot_passe(*mot);
        if (empreinte.isEmpty())
            return 1;
        messages << "Lignes à mettre dans " << lieux.fichier_systeme << " :\n" << Qt::flush;
        QTextStream(stdout) << "[securite]\nmot_passe_secours=" << empreinte << '\n';
        return 0;
    }
    // The class name is the argument after the option. value() gives an empty string when the
    // option comes last, and a following option (leading '-') is refused with status 2.
    const qsizetype i = arguments.indexOf(option_classe);
    const QString classe = arguments.value(i + 1);
    if (classe.isEmpty() || classe.startsWith(QLatin1Char('-'))) {
        messages << "Usage : zumi --mot-de-passe CLASSE (le nom de la classe, tel que la liste des classes le montre)\n";
        return 2;
    }
    const QString dossier = dossier_classe_nomme(lieux);
    if (dossier.isEmpty()) {
        messages << "Aucun dossier de classe n'est nommé sur cet ordinateur (\"classe=\" dans la section [dossier] de "
                 << lieux.fichier_systeme << ", ou la variable ZUMI_DOSSIER).\n";
        return 1;
    }
    // What is written gets the class's rights, as when the program runs there.
    fichiers::regler_droits(dossier, fichiers::droits_du_dossier(dossier));
    // The shared state is given the class folder's paths so that the groups folder and caption 110
    // are the ones the program uses; default group names come from caption 110.
    EtatCommun etat;
    fixer_chemins(etat, dossier, Disposition { true, lieux.donnees_installees });
    const QString groupes = dossier_groupes(etat);
    const QString caption_110 = etat.texte_caption(110);
    const int num = trouver_classe(groupes, classe, caption_110);
    // After either failure (-1 or -2), the known names are listed so the right one can be typed.
    if (num < 0) {
        messages << (num == -2 ? "Plusieurs classes s'appellent « " : "Aucune classe ne s'appelle « ") << classe
                 << " » dans " << groupes << ".\n";
        const QStringList noms = noms_liste_classes(groupes, caption_110);
        if (!noms.isEmpty())
            messages << "Classes : " << noms.join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    const std::optional<QString> mot = nouveau_mot_passe(messages);
    if (!mot)
        return 1;
    QString erreur;
    if (!changer_mot_passe_classe(groupes, num, *mot, caption_110, &erreur)) {
        messages << "Le mot de passe n'a pas pu être enregistré.\n" << erreur << '\n';
        return 1;
    }
    messages << "Le mot de passe de l'enseignant de la classe « " << classe << " » est changé.\n";
    return 0;
}
