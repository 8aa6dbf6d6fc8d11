// The writes to files of the shared folders (groups, results), each under the file's lock.
#include "c_fic.h"
#include "c_fic_interne.h"

#include "platform/ajout.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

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

bool ouvrir_partage(QFile& f, QIODevice::OpenMode mode, int* code = nullptr)
{
    return essayer_ouverture(mode & QIODevice::WriteOnly, [&] { return fichiers::ouvrir(f, mode); }, code);
}

// The whole file, read to its real end: over a network, the size the client holds may be
// seconds old, so it is refreshed from the server first and the reading goes on to the end.
bool lire_jusqu_au_bout(QFile& f, QByteArray& octets)
{
    octets.clear();
    fichiers::taille_actuelle(f);
    if (!f.seek(0))
        return false;
    char tampon[65536];
    for (;;) {
        const qint64 lu = f.read(tampon, sizeof tampon);
        if (lu < 0)
            return false;
        if (lu == 0)
            return true;
        octets.append(tampon, lu);
    }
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
// after the lines written meanwhile.
Ajout ajouter_sous_verrou(const QString& chemin, const QByteArray& lignes, const QByteArray& entete,
    fichiers::Verrou& verrou, QString* erreur)
{
    fichiers::FichierBrut f;
    qint64 fin = 0;
    char dernier = 0;
    if (!ouvrir_pour_ajout(f, chemin) || !trouver_fin(f, fin, dernier)) {
        noter_echec(erreur, f.nom(), errno);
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
    if (!verrou.encore_a_moi())
        return Ajout::PerduAvant;
    errno = 0;
    if (!f.ecrire(octets) || !f.forcer_sur_disque()) {
        noter_echec(erreur, f.nom(), errno);
        // Cut back only while nobody else can have written after us.
        if (verrou.encore_a_moi())
            f.couper(fin);
        f.fermer();
        return Ajout::Echec;
    }
    if (!f.fermer()) {
        noter_echec(erreur, f.nom(), errno);
        // The close itself failed: what reached the file is uncertain, so it is cut back too.
        if (verrou.encore_a_moi())
            fichiers::couper_fichier(f.nom(), fin);
        return Ajout::Echec;
    }
    return verrou.encore_a_moi() ? Ajout::Ecrit : Ajout::Incertain;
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
        {
            fichiers::Verrou verrou(chemin);
            if (!prendre_verrou(verrou, chemin, erreur))
                return false;
            switch (ajouter_sous_verrou(chemin, octets, tete, verrou, erreur)) {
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
        // a new lock; written again only if they are not there.
        fichiers::Verrou verrou(chemin);
        if (!prendre_verrou(verrou, chemin, erreur))
            return false;
        QFile f(fichiers::chercher_chemin(chemin));
        QByteArray contenu;
        if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered) && lire_jusqu_au_bout(f, contenu)
            && contenu.contains(octets))
            return true;
    }
    noter_reprises(erreur, chemin);
    return false;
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

bool remplacer_partage(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        const Remplacement r = remplacer(reel, octets, erreur, &verrou);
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
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        // Read afresh under the lock: what was read before may have changed since.
        std::optional<QByteArray> contenu;
        {
            QFile f(reel);
            int code = 0;
            if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered, &code)) {
                QByteArray octets;
                if (!lire_jusqu_au_bout(f, octets)) {
                    noter_echec(erreur, reel, errno);
                    return false;
                }
                contenu = std::move(octets);
            } else if (code != ENOENT) {
                noter_echec(erreur, reel, code);
                return false;
            }
        }
        if (!changer(contenu, erreur))
            return false;
        if (!contenu)
            return true;
        const Remplacement r = remplacer(reel, *contenu, erreur, &verrou);
        if (r != Remplacement::PerduAvant)
            return r == Remplacement::Ecrit;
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
