// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "sauvegarde.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "groups/groupe.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvegarde {

namespace {

// The description entry, first in every backup; its first line names the format.
const QString nom_description = QStringLiteral("zumi-sauvegarde.txt");
// With version_format, the first line of every description: "ZUMI sauvegarde 1" followed by CR LF.
const QByteArray signature = "ZUMI sauvegarde";
// lire_zip refuses a backup whose number is higher, as one made by a more recent program.
constexpr int version_format = 1;
// Bounds for a file a teacher hands in, which may be anything.
constexpr qint64 taille_max_fichier = qint64(1) << 30;
// 256 MiB, the uncompressed size an entry may declare before it is read into memory.
constexpr zip_uint64_t taille_max_entree = zip_uint64_t(256) << 20;
constexpr zip_int64_t entrees_max = 200000;

// regler_textes and textes both take this mutex, so a reader gets a whole copy, never one caught
// halfway through an assignment.
QMutex garde_textes;
Textes textes_regles;

Textes textes()
{
    QMutexLocker l(&garde_textes);
    return textes_regles;
}

void noter(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}

// An empty text leaves the path alone, without a blank first line.
QString avec_chemin(const QString& texte, const QString& chemin)
{
    return texte.isEmpty() ? chemin : texte + QStringLiteral("\n") + chemin;
}

// The plain files of a folder worth keeping: no lock files, no hidden leftovers.
QStringList fichiers_de(const QString& dossier)
{
    QStringList noms;
    for (const QString& nom : fichiers::lister(dossier, QStringLiteral("*")))
        if (!nom.startsWith(QLatin1Char('.')) && !fichiers::est_nom_verrou(nom))
            noms << nom;
    return noms;
}

bool est_resultats(const QString& nom)
{
    // Four characters of any kind, four digits, ".DAT", any case; couvert reads characters 5–6 as
    // the class and 7–8 as the pupil.
    static const QRegularExpression motif(QStringLiteral("^.{4}\\d{4}\\.DAT$"),
        QRegularExpression::CaseInsensitiveOption);
    return motif.match(nom).hasMatch();
}

// Counts from names and bytes: a class per group file, a pupil per non-blank name in it, a line
// per line of each results file, an exercise per file in exercices.
Comptes compter(const QMap<QString, QByteArray>& entrees)
{
    Comptes c;
    for (auto it = entrees.cbegin(); it != entrees.cend(); ++it) {
        const QString dossier = it.key().section(QLatin1Char('/'), 0, 0);
        const QString nom = it.key().section(QLatin1Char('/'), 1);
        if (dossier == QLatin1String("_groupes") && numero_groupe(nom) >= 0) {
            ++c.classes;
            // Records start every taille_fiche bytes, each with its name in its first taille_nom
            // bytes. r + taille_nom <= size stops on a short file, r < taille_fichier_groupe at
            // the file's set size.
            for (qsizetype r = 0; r + taille_nom <= it->size() && r < taille_fichier_groupe; r += taille_fiche)
                if (!QByteArrayView(it->constData() + r, taille_nom).trimmed().isEmpty())
                    ++c.eleves;
        } else if (dossier == QLatin1String("_bilan") && est_resultats(nom)) {
            pour_chaque_ligne(QByteArrayView(*it), [&](QByteArrayView) { ++c.lignes; });
        } else if (dossier == QLatin1String("exercices")) {
            ++c.exercices;
        }
    }
    return c;
}

// "key=value" lines ending in CR LF, read back by lire_zip. The partie line is written only for a
// class or a pupil, as "partie=eleve 3 12"; without it the backup holds everything.
QByteArray description(const QDateTime& moment, const Comptes& c, const Choix& partie)
{
    QByteArray d = signature + ' ' + QByteArray::number(version_format) + "\r\n";
    d += "moment=" + moment.toString(Qt::ISODate).toLatin1() + "\r\n";
    if (partie.portee == Portee::Classe)
        d += "partie=classe " + QByteArray::number(partie.classe) + "\r\n";
    else if (partie.portee == Portee::Eleve)
        d += "partie=eleve " + QByteArray::number(partie.classe) + ' ' + QByteArray::number(partie.eleve) + "\r\n";
    d += "classes=" + QByteArray::number(c.classes) + "\r\n";
    d += "eleves=" + QByteArray::number(c.eleves) + "\r\n";
    d += "lignes=" + QByteArray::number(c.lignes) + "\r\n";
    d += "exercices=" + QByteArray::number(c.exercices) + "\r\n";
    return d;
}

// Entry names a backup may hold: one of four folders and a plain name in it.
bool nom_d_entree_valide(const QString& nom)
{
    // A name without a folder is valid only as the description.
    const qsizetype barre = nom.indexOf(QLatin1Char('/'));
    if (barre < 0)
        return nom == nom_description;
    const QString dossier = nom.left(barre);
    const QString fichier = nom.mid(barre + 1);
    // One plain name directly inside the folder: not empty, at most 255 characters, not hidden,
    // with no slash, backslash or NUL.
    if (fichier.isEmpty() || fichier.size() > 255 || fichier.startsWith(QLatin1Char('.'))
        || fichier.contains(QLatin1Char('/')) || fichier.contains(QLatin1Char('\\'))
        || fichier.contains(QChar(0)))
        return false;
    // From the resources folder only the two legend files are accepted.
    if (dossier == QLatin1String("ressourc"))
        return fichier == QLatin1String("ZUMI.TXT") || fichier == QLatin1String("VOQ.TXT");
    return dossier == QLatin1String("_groupes") || dossier == QLatin1String("_bilan")
        || dossier == QLatin1String("exercices");
}

// The data files the choice covers, by entry name: those of the backup and those now there.
bool couvert(const Choix& choix, const Lieux& lieux, const QString& entree)
{
    const QString dossier = entree.section(QLatin1Char('/'), 0, 0);
    const QString nom = entree.section(QLatin1Char('/'), 1);
    // The two-digit text of the class, compared with characters 5–6 of a results name.
    const QString nn = deux_chiffres(choix.classe);
    switch (choix.portee) {
    // Everything, exercises and resources included, is covered only under Tout.
    case Portee::Tout:
        return true;
    case Portee::Classe:
        // A class covers its group and parameters files, its results files and its class list.
        if (dossier == QLatin1String("_groupes"))
            return nom.compare(nom_fichier_groupe(choix.classe), Qt::CaseInsensitive) == 0
                || nom.compare(nom_fichier_parametres(choix.classe), Qt::CaseInsensitive) == 0;
        if (dossier == QLatin1String("_bilan"))
            return (est_resultats(nom) && nom.mid(4, 2) == nn)
                || nom.compare(nom_liste_classe(lieux.code, choix.classe), Qt::CaseInsensitive) == 0;
        return false;
    case Portee::Eleve:
        // A pupil covers that pupil's results file alone.
        return dossier == QLatin1String("_bilan") && est_resultats(nom) && nom.mid(4, 2) == nn
            && nom.mid(6, 2) == deux_chiffres(choix.eleve);
    }
    return false;
}

QString dossier_de(const Lieux& lieux, const QString& entree)
{
    const QString dossier = entree.section(QLatin1Char('/'), 0, 0);
    // Only names that passed nom_d_entree_valide reach here, so the last case is "ressourc".
    if (dossier == QLatin1String("_groupes"))
        return lieux.groupes;
    if (dossier == QLatin1String("_bilan"))
        return lieux.bilan;
    if (dossier == QLatin1String("exercices"))
        return lieux.exercices;
    return lieux.ressources;
}

// The entries of the backup: files of the four places, as they are now.
QMap<QString, QByteArray> rassembler(const Lieux& lieux, const Choix& partie)
{
    // A file that cannot be read is left out of the backup without an error.
    QMap<QString, QByteArray> entrees;
    const auto prendre = [&](const QString& dossier, const QString& prefixe, const QStringList& noms) {
        for (const QString& nom : noms)
            if (!couvert(partie, lieux, prefixe + nom))
                continue;
            else if (auto octets = fichiers::lire_tout(fichiers::joindre(dossier, nom)))
                entrees.insert(prefixe + nom, std::move(*octets));
    };
    prendre(lieux.groupes, QStringLiteral("_groupes/"), fichiers_de(lieux.groupes));
    prendre(lieux.bilan, QStringLiteral("_bilan/"), fichiers_de(lieux.bilan));
    // An empty exercises path takes nothing from that place.
    if (!lieux.exercices.isEmpty())
        prendre(lieux.exercices, QStringLiteral("exercices/"), fichiers_de(lieux.exercices));
    QStringList legendes;
    // Checked as plain files first, so a missing legend is simply absent from the backup.
    for (const QString& nom : { QStringLiteral("ZUMI.TXT"), QStringLiteral("VOQ.TXT") })
        if (QFileInfo(fichiers::joindre(lieux.ressources, nom)).isFile())
            legendes << nom;
    prendre(lieux.ressources, QStringLiteral("ressourc/"), legendes);
    return entrees;
}

// The zip of these entries, built in memory.
std::optional<QByteArray> construire(const QMap<QString, QByteArray>& entrees, const QByteArray& entete,
    const QDateTime& moment)
{
    zip_error_t e;
    zip_error_init(&e);
    // An empty, growable buffer; zip_close writes the whole archive into it.
    zip_source_t* tampon = zip_source_buffer_create(nullptr, 0, 0, &e);
    zip_error_fini(&e);
    if (!tampon)
        return std::nullopt;
    zip_error_init(&e);
    // ZIP_TRUNCATE starts an empty archive. On failure the source is still ours and is freed here.
    zip_t* z = zip_open_from_source(tampon, ZIP_TRUNCATE, &e);
    zip_error_fini(&e);
    if (!z) {
        zip_source_free(tampon);
        return std::nullopt;
    }
    // A second reference, so the buffer survives zip_close and its bytes can be read back below.
    zip_source_keep(tampon);
    const time_t quand = time_t(moment.toSecsSinceEpoch());
    bool bon = true;
    const auto ajouter = [&](const QString& nom, const QByteArray& octets) {
        // The source points at the bytes without copying them; they stay alive until zip_close
        // because the map and entete are held by the caller.
        zip_source_t* s = zip_source_buffer(z, octets.constData(), zip_uint64_t(octets.size()), 0);
        // A failed add leaves the source to us, hence the free below.
        const zip_int64_t i = s ? zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            bon = false;
            return;
        }
        // The fastest deflate: results are plain text, which it already packs several times.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
        // Every entry bears the backup's moment, not its file's own time.
        zip_file_set_mtime(z, zip_uint64_t(i), quand, 0);
    };
    // The description goes in first: lire_zip requires it at index 0.
    ajouter(nom_description, entete);
    // The loop stops at the first failed add.
    for (auto it = entrees.cbegin(); bon && it != entrees.cend(); ++it)
        ajouter(it.key(), *it);
    // After a failed close the archive is still open and is discarded; our reference to the buffer
    // is dropped either way.
    if (!bon || zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(tampon);
        return std::nullopt;
    }
    QByteArray resultat;
    if (zip_source_open(tampon) == 0) {
        // The size comes from seeking to the end; the buffer is then read whole in one call, and a
        // short read counts as failure.
        zip_source_seek(tampon, 0, SEEK_END);
        const zip_int64_t taille = zip_source_tell(tampon);
        zip_source_seek(tampon, 0, SEEK_SET);
        if (taille >= 0) {
            resultat.resize(qsizetype(taille));
            if (zip_source_read(tampon, resultat.data(), zip_uint64_t(taille)) != taille)
                resultat.clear();
        }
        zip_source_close(tampon);
    }
    zip_source_free(tampon);
    // Any zip holds at least the description, so an empty result means the read-back failed.
    if (resultat.isEmpty())
        return std::nullopt;
    return resultat;
}

// Opens a zip without following a link, and only a plain file. *code gets the system's error.
zip_t* ouvrir_zip(const QString& chemin, int* code, int* erreur_zip)
{
    // O_NOFOLLOW makes a symbolic link fail; O_NONBLOCK keeps a FIFO from blocking the open before
    // fstat rejects it.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        *code = errno;
        return nullptr;
    }
    struct stat st { };
    // A failed fstat leaves st zeroed, which is no regular file: EINVAL, as for a folder or
    // device. EFBIG is only for a regular file above 1 GiB.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > taille_max_fichier) {
        *code = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
        ::close(fd);
        return nullptr;
    }
    int ze = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks. On success the archive owns fd. On
    // failure fd is closed here and *code stays 0, so the caller reports the zip error.
    zip_t* z = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        ::close(fd);
        *erreur_zip = ze;
    }
    return z;
}

// lire_zip treats Trop and Abime alike, as a damaged backup.
enum class Lecture { Lu, Trop, Abime };
Lecture lire_entree(zip_t* z, zip_uint64_t i, QByteArray& octets)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known before the buffer is allocated.
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return Lecture::Abime;
    if (st.size > taille_max_entree)
        return Lecture::Trop;
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f)
        return Lecture::Abime;
    octets.resize(qsizetype(st.size));
    // Reading the whole entry makes the library check its sum; one byte more finds a lie.
    zip_int64_t lus = 0;
    bool bon = true;
    while (lus < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_fread(f, octets.data() + lus, st.size - zip_uint64_t(lus));
        // A read of zero or an error before the declared size: the entry is shorter than it claims
        // or cannot be read.
        if (n <= 0) {
            bon = false;
            break;
        }
        lus += n;
    }
    char encore;
    if (bon && zip_fread(f, &encore, 1) != 0)
        bon = false;
    // zip_fclose reports a failure of its own, which also counts as damage.
    if (zip_fclose(f) != 0)
        bon = false;
    return bon ? Lecture::Lu : Lecture::Abime;
}

// Reads the backup; `lire_octets` tells which entries to read whole, the others being checked
// by name only.
std::optional<Contenu> lire_zip(const QString& chemin, QString* raison, const std::function<bool(const QString&)>& filtre)
{
    const Textes t = textes();
    int code = 0;
    int ze = 0;
    zip_t* z = ouvrir_zip(chemin, &code, &ze);
    if (!z) {
        // A system error gives the unreadable text with the system's message; otherwise libzip's
        // code tells a file that is no zip (foreign) from a broken one.
        noter(raison,
            code != 0 ? avec_chemin(t.illisible, texte_echec(chemin, code))
                      : avec_chemin(ze == ZIP_ER_NOZIP ? t.etrangere : t.endommagee, chemin));
        return std::nullopt;
    }
    Contenu contenu;
    // Discards the archive, which leaves the file untouched, and records the reason.
    const auto refuser = [&](const QString& texte) {
        zip_discard(z);
        noter(raison, avec_chemin(texte, chemin));
        return std::nullopt;
    };
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // No entry means the file is not ours; more than the bound means it is damaged.
    if (n <= 0 || n > entrees_max)
        return refuser(n <= 0 ? t.etrangere : t.endommagee);
    // The description first: a zip without it was not written by this program.
    const char* premier = zip_get_name(z, 0, ZIP_FL_ENC_GUESS);
    if (!premier || QString::fromUtf8(premier) != nom_description)
        return refuser(t.etrangere);
    QByteArray entete;
    // The description may be at most 4096 bytes.
    if (lire_entree(z, 0, entete) != Lecture::Lu || entete.size() > 4096)
        return refuser(t.endommagee);
    const QList<QByteArray> lignes = entete.split('\n');
    if (!lignes.value(0).startsWith(signature + ' '))
        return refuser(t.etrangere);
    // The number after the signature and a blank: "ZUMI sauvegarde 2" is refused as recent.
    if (lignes.value(0).mid(signature.size() + 1).trimmed().toInt() > version_format)
        return refuser(t.recente);
    // Unknown keys are ignored; trimmed removes the CR of each CR LF line.
    for (const QByteArray& l : lignes) {
        const QByteArray ligne = l.trimmed();
        const qsizetype egal = ligne.indexOf('=');
        const QByteArray cle = ligne.left(egal);
        const QByteArray valeur = ligne.mid(egal + 1);
        if (cle == "moment") {
            contenu.moment = QDateTime::fromString(QString::fromLatin1(valeur), Qt::ISODate);
        } else if (cle == "partie") {
            const QList<QByteArray> mots = valeur.split(' ');
            // "classe N" has two words and "eleve N M" three; any other form is damaged.
            bool bon = mots.size() == (mots.value(0) == "eleve" ? 3 : 2)
                && (mots[0] == "classe" || mots[0] == "eleve");
            if (bon) {
                contenu.partie.portee = mots[0] == "classe" ? Portee::Classe : Portee::Eleve;
                contenu.partie.classe = mots[1].toInt(&bon);
                if (bon && mots.size() == 3)
                    contenu.partie.eleve = mots[2].toInt(&bon);
            }
            // The class must fall in [0, nombre_classes_max).
            if (!bon || contenu.partie.classe < 0 || contenu.partie.classe >= nombre_classes_max)
                return refuser(t.endommagee);
        }
        // A count that is no number reads as zero.
        if (cle == "classes")
            contenu.comptes.classes = valeur.toInt();
        else if (cle == "eleves")
            contenu.comptes.eleves = valeur.toInt();
        else if (cle == "lignes")
            contenu.comptes.lignes = valeur.toLongLong();
        else if (cle == "exercices")
            contenu.comptes.exercices = valeur.toInt();
    }
    for (zip_int64_t i = 1; i < n; ++i) {
        // Every name is checked, even those the filter skips, so one bad name or a second
        // description refuses the whole backup.
        const char* nom_brut = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString nom = nom_brut ? QString::fromUtf8(nom_brut) : QString();
        if (!nom_d_entree_valide(nom) || nom == nom_description)
            return refuser(t.etrangere);
        // An empty filter reads every entry; one that returns false for all checks names only.
        if (filtre && !filtre(nom))
            continue;
        QByteArray octets;
        if (lire_entree(z, zip_uint64_t(i), octets) != Lecture::Lu)
            return refuser(t.endommagee);
        contenu.fichiers.insert(nom, std::move(octets));
    }
    zip_discard(z);
    return contenu;
}

// Writes the bytes to a new hidden file beside `fichier`, never through a link, every byte on
// the disk; *temporaire gets its name. A process stopped midway leaves only a hidden file,
// which no list shows and the next day's backup removes.
bool ecrire_cache(const QString& fichier, const QByteArray& octets, QString& temporaire, int& code)
{
    // Hidden, in the same folder, with the pid: for "b.zip" and process 42, ".b.zip.42.tmp". The
    // same folder keeps the later link or rename on one file system.
    temporaire = fichiers::joindre(QFileInfo(fichier).path(),
        QStringLiteral(".") + QFileInfo(fichier).fileName() + QStringLiteral(".") + QString::number(::getpid())
            + QStringLiteral(".tmp"));
    const QByteArray tmp = QFile::encodeName(temporaire);
    ::unlink(tmp.constData());
    const auto echec = [&](int c) {
        ::unlink(tmp.constData());
        code = c;
        return false;
    };
    // With O_EXCL and O_NOFOLLOW, a file or link that appears at that name makes the open fail
    // rather than be written through.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return echec(errno);
    qsizetype ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + ecrits, std::size_t(octets.size() - ecrits));
        // A write cut by a signal is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes is taken as a full disk.
            const int c = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return echec(c);
        }
        ecrits += n;
    }
    // The bytes reach the disk before the file gets a name others see.
    if (::fsync(fd) != 0) {
        const int c = errno;
        ::close(fd);
        return echec(c);
    }
    if (::close(fd) != 0)
        return echec(errno);
    fichiers::appliquer_droits(temporaire);
    return true;
}

// The backup's bytes under a hidden name, checked back from the disk, then given the name,
// never over a file that exists.
bool poser(const QString& fichier, const QByteArray& octets, QString* erreur, int* code)
{
    QString temporaire;
    int c = 0;
    const auto echec = [&](int e) {
        if (!temporaire.isEmpty())
            QFile::remove(temporaire);
        if (code)
            *code = e;
        noter(erreur, texte_echec(fichier, e));
        return false;
    };
    if (!ecrire_cache(fichier, octets, temporaire, c)) {
        // ecrire_cache already removed its file on failure.
        temporaire.clear();
        return echec(c);
    }
    // Read back from the disk: every entry, each with its sum.
    if (!lire_zip(temporaire, nullptr, {}))
        return echec(EIO);
    const QByteArray tmp = QFile::encodeName(temporaire);
    // A link, not a rename, so that a file of that name made meanwhile is never replaced.
    if (::link(tmp.constData(), QFile::encodeName(fichier).constData()) != 0) {
        const int e = errno;
        // Only these codes mean the file system makes no hard links, and rename takes over after
        // checking the name is free. Any other code, EEXIST included, fails and removes the hidden
        // file.
        if (e != EPERM && e != ENOSYS && e != EOPNOTSUPP)
            return echec(e);
        if (QFileInfo::exists(fichier) || ::rename(tmp.constData(), QFile::encodeName(fichier).constData()) != 0)
            return echec(QFileInfo::exists(fichier) ? EEXIST : errno);
        return true;
    }
    ::unlink(tmp.constData());
    return true;
}

// Replaces a file of a shared folder by the backup's bytes, under its lock like any other
// write: written whole under a hidden name, then renamed once the lock is known to be still ours.
bool remettre(const QString& cible, const QByteArray& octets, QString* erreur)
{
    // Each try takes the lock anew and writes again from the start.
    for (int essai = 0; essai < 3; ++essai) {
        fichiers::Verrou verrou(cible);
        QString raison;
        if (!verrou.prendre(&raison)) {
            noter(erreur, raison.isEmpty() ? texte_echec_verrou(cible) : raison);
            return false;
        }
        QString temporaire;
        int code = 0;
        if (!ecrire_cache(cible, octets, temporaire, code)) {
            noter(erreur, texte_echec(cible, code));
            return false;
        }
        if (!verrou.encore_a_moi()) {
            // Taken over while we wrote: another computer may have written since; again.
            QFile::remove(temporaire);
            continue;
        }
        // rename replaces the target in one step: readers see either the old file or the new one.
        if (::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(cible).constData()) != 0) {
            const int e = errno;
            QFile::remove(temporaire);
            noter(erreur, texte_echec(cible, e));
            return false;
        }
        // The lock is released only once the new file is in place.
        verrou.rendre();
        return true;
    }
    // All three tries lost the lock.
    noter(erreur, texte_echec_verrou(cible));
    return false;
}

// Removes the hidden files a backup stopped midway left: the day's under its lock, older ones
// of other days.
void retirer_restes(const QString& dossier, const QString& nom_jour)
{
    // Listed here, not through fichiers::lister, which leaves out hidden ".tmp" names as locks'.
    const QStringList restes = QDir(dossier).entryList(
        { QStringLiteral(".zumi-*.tmp") }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& nom : restes) {
        const QString chemin = fichiers::joindre(dossier, nom);
        // The day's leftovers start with "." and the day's backup name; du_jour holds that name's
        // lock, so no live write of it is under way.
        const bool du_jour = nom.startsWith(QLatin1Char('.') + nom_jour + QLatin1Char('.'));
        // A leftover of another day goes only after an hour without change.
        if (du_jour || QFileInfo(chemin).lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
            QFile::remove(chemin);
    }
}

} // namespace

Lieux lieux_de(const EtatCommun& etat)
{
    Lieux l;
    l.groupes = etat.chemin_groupes;
    l.bilan = etat.chemin_bilan;
    l.exercices = etat.chemin_exercices();
    l.ressources = etat.chemin_ressources;
    // Ends with '/', which is why callers drop the last character to create the folder.
    l.sauvegardes = fichiers::chercher(etat.chemin_programme, QStringLiteral("_sauvegardes")) + QLatin1Char('/');
    l.code = etat.texte_caption(802);
    Textes t;
    t.illisible = etat.texte_caption(952);
    t.etrangere = etat.texte_caption(953);
    t.endommagee = etat.texte_caption(954);
    t.classe_absente = etat.texte_caption(955);
    t.recente = etat.texte_caption(956);
    // Sets the texts lire_zip uses, so they follow the program's current captions.
    regler_textes(t);
    return l;
}

void regler_textes(const Textes& t)
{
    QMutexLocker l(&garde_textes);
    textes_regles = t;
}

bool ecrire(const Lieux& lieux, const QString& fichier, QString* erreur, Comptes* comptes, int* code, const Choix& partie)
{
    const QMap<QString, QByteArray> entrees = rassembler(lieux, partie);
    const Comptes c = compter(entrees);
    // One moment serves both the description and every entry's time.
    const QDateTime moment = QDateTime::currentDateTime();
    const std::optional<QByteArray> zip = construire(entrees, description(moment, c, partie), moment);
    // Building fails only in memory, so it is reported as ENOMEM.
    if (!zip) {
        if (code)
            *code = ENOMEM;
        noter(erreur, texte_echec(fichier, ENOMEM));
        return false;
    }
    if (!poser(fichier, *zip, erreur, code))
        return false;
    // Counts are given only on success.
    if (comptes)
        *comptes = c;
    return true;
}

QString nom_du_jour(QDate jour)
{
    return QStringLiteral("zumi-") + jour.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

QString nom_avant_restauration(const QDateTime& moment)
{
    // With hours, minutes and seconds, since several restores may happen in a day.
    return QStringLiteral("zumi-") + moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".zip");
}

QDate date_du_nom(const QString& nom)
{
    // Both name forms; the date comes from the first group. A date that is no day, such as month
    // 13, gives an invalid QDate, and callers skip such names.
    static const QRegularExpression motif(
        QStringLiteral("^zumi-(\\d{4}-\\d{2}-\\d{2})(-\\d{6})?\\.zip$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = motif.match(nom);
    return m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")) : QDate();
}

QStringList a_retirer(const QStringList& noms, QDate aujourdhui)
{
    // After sorting, names of one month come earliest day first, since yyyy-MM-dd sorts by date.
    QStringList tries = noms;
    tries.sort(Qt::CaseInsensitive);
    QSet<int> mois_vus;
    QStringList retires;
    // Month index year × 12 + month − 1 counts on across years; a difference below 12 means within
    // the last twelve months.
    const int mois_aujourdhui = aujourdhui.year() * 12 + aujourdhui.month() - 1;
    for (const QString& nom : tries) {
        const QDate d = date_du_nom(nom);
        if (!d.isValid())
            continue;
        const int mois = d.year() * 12 + d.month() - 1;
        // Backups less than 14 days old are kept.
        const bool recent = d.daysTo(aujourdhui) < 14;
        // The oldest day's backup of each month, seen first in name order; those made before a
        // restore (with a time) may hold one class only, and are kept as days only.
        const bool du_jour_seul = nom.size() == nom_du_jour(d).size();
        // A day's backup 40 days old, first of its month, stays as the monthly one; another day's
        // backup of that month, 35 days old, is removed.
        const bool mensuel = du_jour_seul && mois_aujourdhui - mois < 12 && !mois_vus.contains(mois);
        if (du_jour_seul)
            mois_vus.insert(mois);
        // Names dated after today are never removed.
        if (!recent && !mensuel && d <= aujourdhui)
            retires << nom;
    }
    return retires;
}

IssueJour du_jour(const Lieux& lieux, QDate aujourdhui)
{
    IssueJour issue;
    const QString dossier = lieux.sauvegardes;
    // A failed creation sets disque_plein when the system's cause is a full disk.
    if (!QFileInfo(dossier).isDir() && !fichiers::creer_dossier(fichiers::joindre(dossier, QString()).chopped(1))) {
        const int c = fichiers::derniere_erreur_systeme();
        issue.erreur = texte_echec(dossier, c);
        issue.disque_plein = fichiers::cause_echec(dossier, c) == fichiers::CauseEchec::DisquePlein;
        return issue;
    }
    const QString nom = nom_du_jour(aujourdhui);
    const QString chemin = fichiers::joindre(dossier, nom);
    // The lock is on the day's name, so two programs on the same day neither both write it nor
    // prune together.
    fichiers::Verrou verrou(chemin);
    QString raison;
    if (!verrou.prendre(&raison)) {
        issue.erreur = raison.isEmpty() ? texte_echec_verrou(chemin) : raison;
        return issue;
    }
    // Done under the lock.
    retirer_restes(dossier, nom);
    // And what a restore stopped midway left in the data folders.
    for (const QString& lieu : { lieux.groupes, lieux.bilan })
        for (const QString& reste : fichiers::lister(lieu, QStringLiteral(".*.tmp"))) {
            const QString chemin = fichiers::joindre(lieu, reste);
            // remettre's hidden files; those under an hour old may belong to a write still running
            // and are kept.
            if (QFileInfo(chemin).lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
                QFile::remove(chemin);
        }
    // Pruning still runs when the day's backup already exists.
    if (QFileInfo::exists(chemin)) {
        issue.jour = Jour::DejaFaite;
    } else {
        int code = 0;
        if (ecrire(lieux, chemin, &issue.erreur, nullptr, &code)) {
            issue.jour = Jour::Faite;
        } else {
            // After a failed write nothing is pruned.
            issue.disque_plein = fichiers::cause_echec(dossier, code) == fichiers::CauseEchec::DisquePlein;
            verrou.rendre();
            return issue;
        }
    }
    for (const QString& vieux : a_retirer(fichiers::lister(dossier, QStringLiteral("zumi-*.zip")), aujourdhui))
        QFile::remove(fichiers::joindre(dossier, vieux));
    verrou.rendre();
    return issue;
}

QList<Fiche> lister(const QString& dossier)
{
    QList<Fiche> fiches;
    for (const QString& nom : fichiers::lister(dossier, QStringLiteral("zumi-*.zip"))) {
        // A name that fits the pattern but carries no valid date is skipped.
        if (!date_du_nom(nom).isValid())
            continue;
        const QString chemin = fichiers::joindre(dossier, nom);
        // The description alone: a list of many backups reads no data.
        const auto contenu = lire_zip(chemin, nullptr, [](const QString&) { return false; });
        // An unreadable backup is left out of the list.
        if (contenu)
            fiches << Fiche { chemin, contenu->moment, contenu->partie, contenu->comptes };
    }
    // Newest first, by the moment read from each description.
    std::sort(fiches.begin(), fiches.end(), [](const Fiche& a, const Fiche& b) { return a.moment > b.moment; });
    return fiches;
}

std::optional<Contenu> lire(const QString& fichier, QString* raison, const std::function<bool(const QString&)>& filtre)
{
    return lire_zip(fichier, raison, filtre);
}

QList<int> classes_de(const QString& fichier, QString* raison)
{
    QList<int> classes;
    // The filter collects numbers and reads no entry; a backup that is refused gives no classes
    // even when some names were collected.
    const auto contenu = lire_zip(fichier, raison, [&](const QString& nom) {
        if (nom.startsWith(QLatin1String("_groupes/"))) {
            const int n = numero_groupe(nom.mid(9));
            if (n >= 0)
                classes << n;
        }
        return false;
    });
    std::sort(classes.begin(), classes.end());
    return contenu ? classes : QList<int>();
}

bool restaurer(const Lieux& lieux, const QString& fichier, const Choix& choix_demande, const QDateTime& maintenant,
    QString* erreur, QString* avant)
{
    // What the backup holds says what can come back: everything from a backup of one class is that class.
    std::optional<Contenu> partie = lire_zip(fichier, erreur, [](const QString&) { return false; });
    if (!partie)
        return false;
    Choix choix = choix_demande;
    const Choix& tenu = partie->partie;
    // A whole backup allows any choice. A backup of one part turns a request for everything into
    // that part; a request for another class, or another pupil, is refused.
    if (tenu.portee != Portee::Tout) {
        if (choix.portee == Portee::Tout)
            choix = tenu;
        else if (choix.classe != tenu.classe || (tenu.portee == Portee::Eleve && choix != tenu)) {
            noter(erreur, avec_chemin(textes().classe_absente, fichier));
            return false;
        }
    }
    // A second read, now with every covered entry read whole.
    const auto contenu = lire_zip(fichier, erreur, [&](const QString& nom) { return couvert(choix, lieux, nom); });
    if (!contenu)
        return false;
    // A class restore needs that class's group file in the backup.
    if (choix.portee == Portee::Classe
        && !contenu->fichiers.contains(QStringLiteral("_groupes/") + nom_fichier_groupe(choix.classe))) {
        noter(erreur, avec_chemin(textes().classe_absente, fichier));
        return false;
    }
    // The present state first, so that this restore can itself be undone.
    const QString dossier = lieux.sauvegardes;
    if (!QFileInfo(dossier).isDir() && !fichiers::creer_dossier(dossier.chopped(1))) {
        noter(erreur, texte_echec(dossier, fichiers::derniere_erreur_systeme()));
        return false;
    }
    // While the name is taken, each next second is tried until a free one is found.
    QString chemin_avant = fichiers::joindre(dossier, nom_avant_restauration(maintenant));
    for (int i = 1; QFileInfo::exists(chemin_avant); ++i)
        chemin_avant = fichiers::joindre(dossier, nom_avant_restauration(maintenant.addSecs(i)));
    // The pre-restore backup covers the same part as the restore, so restoring it puts back
    // exactly what this replaces.
    if (!ecrire(lieux, chemin_avant, erreur, nullptr, nullptr, choix))
        return false;
    if (avant)
        *avant = chemin_avant;

    // The first failure's reason is kept; the remaining files are still restored.
    bool tout_bon = true;
    const auto echec = [&](const QString& raison) {
        if (tout_bon)
            noter(erreur, raison);
        tout_bon = false;
    };
    for (auto it = contenu->fichiers.cbegin(); it != contenu->fichiers.cend(); ++it) {
        const QString cible = fichiers::chercher(dossier_de(lieux, it.key()), it.key().section(QLatin1Char('/'), 1));
        // A file already as the backup holds it is left alone.
        if (fichiers::lire_tout(cible) == *it)
            continue;
        QString raison;
        // Files of the shared "_" folders go through remettre under their lock; exercises and
        // resources are written with ecrire_octets.
        const bool partage = it.key().startsWith(QLatin1Char('_'));
        if (!(partage ? remettre(cible, *it, &raison) : ecrire_octets(cible, *it, &raison)))
            echec(raison);
    }
    // What the choice covers and the backup did not hold goes: the data as it was then.
    QSet<QString> tenus;
    for (auto it = contenu->fichiers.cbegin(); it != contenu->fichiers.cend(); ++it)
        tenus.insert(it.key().toUpper());
    // Only groups and results are removed; exercises and resources absent from the backup stay.
    for (const auto& [prefixe, lieu] : { std::pair { QStringLiteral("_groupes/"), lieux.groupes },
             std::pair { QStringLiteral("_bilan/"), lieux.bilan } }) {
        for (const QString& nom : fichiers_de(lieu)) {
            const QString entree = prefixe + nom;
            if (!couvert(choix, lieux, entree) || tenus.contains(entree.toUpper()))
                continue;
            QString raison;
            if (!supprimer_partage(fichiers::joindre(lieu, nom), &raison))
                echec(raison);
        }
    }
    return tout_bon;
}

} // namespace sauvegarde
