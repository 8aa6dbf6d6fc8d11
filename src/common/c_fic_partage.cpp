// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The writes to files of the shared folders (groups, results), each under the file's lock.
#include "c_fic.h"
#include "c_fic_interne.h"

#include "platform/ajout.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"
#include "platform/verrou_copie.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <unistd.h>

using c_fic_interne::en_octets;
using c_fic_interne::noter_echec;
using c_fic_interne::Remplacement;
using c_fic_interne::remplacer;

namespace {

// A lock refused for the folder's rights or its disk says so; one held by another says who.
bool prendre_verrou(fichiers::Verrou& verrou, const QString& chemin, QString* erreur)
{
    QString tenu_par;
    if (verrou.prendre(&tenu_par))
        return true;
    const bool occupe = fichiers::cause_echec(fichiers::chemin_verrou(chemin), 0) == fichiers::CauseEchec::Autre;
    noter_erreur(erreur, occupe && !tenu_par.isEmpty() ? tenu_par : texte_echec_verrou(chemin));
    return false;
}

// Opens a file of a shared folder, trying again while another computer replaces it. A network
// client may answer "no such file" to a create for about a second after another computer
// removed the file; a read of a file that is not there is told at once. The system's error
// goes to *code.
template <typename Ouvrir> bool essayer_ouverture(bool creation, Ouvrir&& ouvrir, int* code)
{
    QElapsedTimer t;
    t.start();
    for (int essai = 0;; ++essai) {
        if (ouvrir())
            return true;
        const int erreur = fichiers::derniere_erreur_systeme();
        if (code)
            *code = erreur;
        if (!fichiers::erreur_passagere(erreur) || (!creation && essai >= 4)
            || t.elapsed() >= fichiers::duree_erreur_passagere_ms)
            return false;
        fichiers::patienter(essai);
    }
}

// The whole shared file, read under its lock without following a link nor waiting on a pipe:
// nothing in *contenu when it is absent; *identite tells this version from another.
bool lire_partage(const QString& reel, std::optional<QByteArray>& contenu, fichiers::Identite* identite,
    QString* erreur)
{
    contenu.reset();
    if (identite)
        identite->reset();
    int fd = -1;
    int code = 0;
    if (!essayer_ouverture(false, [&] { return (fd = fichiers::ouvrir_lecture(reel)) >= 0; }, &code)) {
        if (code == ENOENT)
            return true;
        noter_echec(erreur, reel, code);
        return false;
    }
    QByteArray octets;
    const bool lu = fichiers::lire_jusqu_a_la_fin(fd, octets);
    const int c = errno;
    if (identite)
        *identite = fichiers::identite_descripteur(fd);
    ::close(fd);
    if (!lu) {
        noter_echec(erreur, reel, c);
        return false;
    }
    contenu = std::move(octets);
    return true;
}

// The real end of the file and its last byte (0 for an empty file), reading only the end:
// from the size given by the server, then on to the end in case it grew; from the start again
// when the file turns out shorter. Reads at given places, so that no seek is needed.
bool trouver_fin(const fichiers::FichierBrut& f, qint64& fin, char& dernier)
{
    const qint64 taille = f.taille();
    qint64 depuis = std::max<qint64>(0, taille - 1);
    for (;;) {
        char tampon[65536];
        qint64 total = 0;
        char fin_lue = 0;
        for (;;) {
            const qint64 lu = f.lire_a(depuis + total, tampon, sizeof tampon);
            if (lu < 0)
                return false;
            if (lu == 0)
                break;
            total += lu;
            fin_lue = tampon[lu - 1];
            // A short read of a plain file is its end: no other writer appends under our lock.
            if (std::size_t(lu) < sizeof tampon)
                break;
        }
        if (total == 0 && depuis > 0) {
            depuis = 0;
            continue;
        }
        fin = depuis + total;
        dernier = total > 0 ? fin_lue : 0;
        return true;
    }
}

void noter_reprises(QString* erreur, const QString& chemin)
{
    noter_erreur(erreur, fichiers::texte_erreur_systeme(EBUSY) + QStringLiteral(" : ") + chemin);
}

// Opens the file to append to, under its lock: the name as given when such a file exists,
// else another spelling of it, else a new file of the name as given.
bool ouvrir_pour_ajout(fichiers::FichierBrut& f, const QString& chemin)
{
    if (f.ouvrir_ajout(chemin, false))
        return true;
    QString nom = chemin;
    if (fichiers::derniere_erreur_systeme() == ENOENT) {
        const QString autre = fichiers::chercher_autre_graphie(chemin);
        if (!autre.isEmpty())
            nom = autre;
    }
    return essayer_ouverture(true, [&] { return f.ouvrir_ajout(nom, true); }, nullptr);
}

enum class Ajout { Ecrit, Echec, PerduAvant, Incertain };

// Under the lock: appends at the real end, closing an unfinished last line first. A failure
// cuts the file back to what it held. The lock is checked just before the write, and again
// once it reached the disk: a write that came late went to the copy a waiter set aside, or
// after the lines written meanwhile. *debut gets where the bytes went, *ecrits the bytes.
Ajout ajouter_sous_verrou(const QString& chemin, const QByteArray& lignes, const QByteArray& entete,
    fichiers::Verrou& verrou, QString* erreur, qint64* debut, QByteArray* ecrits)
{
    fichiers::FichierBrut f;
    qint64 fin = 0;
    char dernier = 0;
    if (!ouvrir_pour_ajout(f, chemin) || !trouver_fin(f, fin, dernier)) {
        noter_echec(erreur, f.nom().isEmpty() ? chemin : f.nom(), errno);
        return Ajout::Echec;
    }
    // A new file (or an empty one) gets the class's rights; no extra look at the disk.
    if (fin == 0)
        fichiers::appliquer_droits(f.nom());
    // A file whose last line lost its CR LF (a write cut short, a hand edit) would take the new
    // line on the end of that one: close it first.
    QByteArray octets;
    if (fin > 0) {
        if (dernier == '\r')
            octets = "\n";
        else if (dernier != '\n')
            octets = "\r\n";
    }
    if (fin == 0)
        octets += entete;
    octets += lignes;
    *debut = fin;
    *ecrits = octets;
    if (!verrou.encore_a_moi())
        return Ajout::PerduAvant;
    errno = 0;
    if (!f.ecrire(octets) || !f.forcer_sur_disque()) {
        noter_echec(erreur, f.nom(), errno);
        // Cut back only while nobody else can have written after us; later, what reached the
        // file is looked for.
        if (!verrou.encore_a_moi()) {
            f.fermer();
            return Ajout::Incertain;
        }
        f.couper(fin);
        f.fermer();
        return Ajout::Echec;
    }
    if (!f.fermer()) {
        noter_echec(erreur, f.nom(), errno);
        // The close itself failed: what reached the file is uncertain, so it is cut back too.
        if (!verrou.encore_a_moi())
            return Ajout::Incertain;
        fichiers::couper_fichier(f.nom(), fin);
        return Ajout::Echec;
    }
    if (verrou.encore_a_moi())
        return Ajout::Ecrit;
    // The lease ran out during the write (this computer stalled), but the lock still holding
    // what we last wrote in it means nobody took it over: the lines are in the file.
    return verrou.toujours_en_place() ? Ajout::Ecrit : Ajout::Incertain;
}

// How often an operation whose lock was taken over is done again before it is given up.
constexpr int reprises_max = 5;

} // namespace

bool ajouter_lignes(
    const QString& chemin, const QStringList& lignes, QString* erreur, const QStringList& entete)
{
    // Made before the lock is taken, so that it is held for the writing alone. The lock's name
    // is the same for every spelling of the file's: the spelling is looked up under it.
    const QByteArray octets = en_octets(lignes);
    const QByteArray tete = en_octets(entete);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        qint64 debut = -1;
        QByteArray ecrits;
        {
            fichiers::Verrou verrou(chemin);
            if (!prendre_verrou(verrou, chemin, erreur))
                return false;
            switch (ajouter_sous_verrou(chemin, octets, tete, verrou, erreur, &debut, &ecrits)) {
            case Ajout::Ecrit:
                return true;
            case Ajout::Echec:
                return false;
            case Ajout::PerduAvant:
                continue; // nothing written: again, under a new lock
            case Ajout::Incertain:
                break;
            }
        }
        // Written while the lock was being taken over (this computer was frozen): the lines
        // may be in the file, or in one that another computer then replaced. Read again under
        // a new lock; written again only if they are not where they were written (an older
        // identical line elsewhere is not them).
        fichiers::Verrou verrou(chemin);
        if (!prendre_verrou(verrou, chemin, erreur))
            return false;
        std::optional<QByteArray> contenu;
        if (lire_partage(fichiers::chercher_chemin(chemin), contenu, nullptr, nullptr) && contenu && debut >= 0
            && contenu->mid(debut, ecrits.size()) == ecrits)
            return true;
    }
    noter_reprises(erreur, chemin);
    return false;
}

int compter_bloc(QByteArrayView contenu, QByteArrayView bloc)
{
    if (bloc.isEmpty())
        return 0;
    int n = 0;
    for (qsizetype i = contenu.indexOf(bloc); i >= 0; i = contenu.indexOf(bloc, i + 1))
        if (i == 0 || contenu[i - 1] == '\n')
            ++n;
    return n;
}

AjoutUnique ajouter_lignes_une_fois(const QString& chemin, const QStringList& lignes, int& avant,
    const std::function<bool(int)>& noter, QString* erreur, const QStringList& entete)
{
    const QByteArray octets = en_octets(lignes);
    const QByteArray tete = en_octets(entete);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(chemin);
        if (!prendre_verrou(verrou, chemin, erreur))
            return AjoutUnique::Echec;
        std::optional<QByteArray> contenu;
        if (!lire_partage(fichiers::chercher_chemin(chemin), contenu, nullptr, erreur))
            return AjoutUnique::Echec;
        const int n = contenu ? compter_bloc(*contenu, octets) : 0;
        if (avant >= 0 && n > avant)
            return AjoutUnique::DejaLa;
        // Fewer than noted: the teacher deleted such a line meanwhile; the new count holds.
        if (n != avant) {
            if (!noter(n))
                return AjoutUnique::Echec;
            avant = n;
        }
        qint64 debut = -1;
        QByteArray ecrits;
        switch (ajouter_sous_verrou(chemin, octets, tete, verrou, erreur, &debut, &ecrits)) {
        case Ajout::Ecrit:
            return AjoutUnique::Ecrit;
        case Ajout::Echec:
            return AjoutUnique::Echec;
        case Ajout::PerduAvant:
        case Ajout::Incertain:
            break; // counted again under a new lock
        }
    }
    noter_reprises(erreur, chemin);
    return AjoutUnique::Echec;
}

namespace c_fic_interne {

Remplacement remplacer(const QString& cible, const QByteArray& octets, QString* erreur, fichiers::Verrou* verrou)
{
    for (int essai = 0;; ++essai) {
        // The program's own new file, renamed onto the name: a link planted there is replaced,
        // never written through. Every byte is on the disk before the rename.
        fichiers::NouvelleVersion f;
        if (!f.ouvrir(cible)) {
            noter_echec(erreur, cible, f.code());
            return Remplacement::Echec;
        }
        if (!f.ecrire(octets)) {
            noter_echec(erreur, cible, f.code());
            return Remplacement::Echec;
        }
        if (verrou && !verrou->encore_a_moi())
            return Remplacement::PerduAvant;
        if (f.valider())
            return Remplacement::Ecrit;
        errno = f.code();
        noter_echec(erreur, cible, fichiers::derniere_erreur_systeme());
        // A rename refused for a moment (another computer replacing the same file) is tried again.
        if (essai >= 3 || !fichiers::erreur_passagere(fichiers::derniere_erreur_systeme()))
            return Remplacement::Echec;
        fichiers::patienter(essai);
    }
}

} // namespace c_fic_interne

namespace {

// Under the lock: the new file written beside the old one, put in its place once every byte
// reached the disk and the lease still runs. *remplace gets what the swap found in place when
// it was not the file the caller read (`lu`): a waiter's copy made while this computer was
// stalled, which may hold lines written since.
Remplacement remplacer_sous_verrou(const QString& cible, const QByteArray& octets, const fichiers::Identite& lu,
    fichiers::Verrou& verrou, QString* erreur, std::optional<QByteArray>* remplace = nullptr)
{
    for (int essai = 0;; ++essai) {
        const fichiers::Remplacement r
            = fichiers::remplacer_fichier(cible, octets, [&] { return verrou.encore_a_moi(); }, lu);
        if (r.etat == fichiers::Remplacement::Annule)
            return Remplacement::PerduAvant;
        if (r.etat == fichiers::Remplacement::Fait) {
            // The new file is this account's: the class's group and rights, as the old one had.
            fichiers::appliquer_droits(cible);
            if (remplace && r.autre)
                *remplace = r.ancien.value_or(QByteArray());
            return Remplacement::Ecrit;
        }
        noter_echec(erreur, cible, r.code);
        // A rename refused for a moment (another computer replacing the same file) is tried again.
        if (essai >= 3 || !fichiers::erreur_passagere(r.code))
            return Remplacement::Echec;
        fichiers::patienter(essai);
    }
}

} // namespace

bool remplacer_partage(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        // The whole file is given: whatever it replaces goes.
        const Remplacement r = remplacer_sous_verrou(reel, octets, std::nullopt, verrou, erreur);
        if (r != Remplacement::PerduAvant)
            return r == Remplacement::Ecrit;
    }
    noter_reprises(erreur, reel);
    return false;
}

bool remplacer_lignes_partage(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return remplacer_partage(chemin, en_octets(lignes), erreur);
}

bool modifier_partage(const QString& chemin,
    const std::function<bool(std::optional<QByteArray>& contenu, QString* erreur)>& changer, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    // When a rewrite that came late replaced a file it had not read, that file's bytes and
    // what the rewrite put in place: the change is made again on them, under a new lock.
    std::optional<QByteArray> remplace;
    QByteArray pose;
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        // Read afresh under the lock: what was read before may have changed since.
        std::optional<QByteArray> contenu;
        fichiers::Identite identite;
        if (!lire_partage(reel, contenu, &identite, erreur))
            return false;
        if (remplace) {
            // Lines added after our late rewrite went on its end; the file it replaced comes
            // back with them, and is changed as asked.
            QByteArray fusion = *remplace;
            if (contenu && contenu->startsWith(pose))
                fusion += contenu->mid(pose.size());
            else if (contenu)
                fusion = *contenu; // rewritten again since: that version holds
            contenu = std::move(fusion);
            remplace.reset();
        }
        if (!changer(contenu, erreur))
            return false;
        if (!contenu)
            return true;
        const Remplacement r = remplacer_sous_verrou(reel, *contenu, identite, verrou, erreur, &remplace);
        if (r == Remplacement::Echec)
            return false;
        if (r == Remplacement::Ecrit && !remplace)
            return true;
        if (remplace)
            pose = *contenu;
    }
    noter_reprises(erreur, reel);
    return false;
}

bool supprimer_partage(const QString& chemin, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        // The lock needs nothing written: this works on a full disk too.
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        if (!verrou.encore_a_moi())
            continue;
        if (fichiers::supprimer(reel) || errno == ENOENT)
            return true;
        noter_echec(erreur, reel, errno);
        return false;
    }
    noter_reprises(erreur, reel);
    return false;
}
