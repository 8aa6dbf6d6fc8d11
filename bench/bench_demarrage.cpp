// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Start-up of the program against a bare Qt Widgets window painted full screen at the screen's
// size, and against that window showing one word: each is started in turn, many times, up to its
// first painted window (all end there, on the benchmark's variable). The second floor tells
// what any window that draws text pays here before its first word: the font configuration. The program runs from copies of the installation folder in a folder
// of the benchmark's own, with 1 and with 100 groups already made (so no first-start question).
// Prints the median of the time ratios of each round and the peak memory of each program.
//   bench_demarrage [runs] [platform]     platform: offscreen (default) or xcb (needs DISPLAY)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <thread>
#include <chrono>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Mesure {
    double ms = 0;
    long kio = 0; // peak resident memory
    bool ok = false;
};

double maintenant_ms()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Mesure lancer(const char* programme)
{
    Mesure m;
    char* arguments[] = { const_cast<char*>(programme), nullptr };
    pid_t pid = 0;
    const double debut = maintenant_ms();
    if (posix_spawn(&pid, programme, nullptr, nullptr, arguments, environ) != 0)
        return m;
    int statut = 0;
    rusage usage {};
    // A program waiting for an answer would hang the benchmark: one that has not painted within
    // a minute is ended and counts as failed.
    pid_t fini = 0;
    while ((fini = wait4(pid, &statut, WNOHANG, &usage)) == 0) {
        if (maintenant_ms() - debut > 60000) {
            kill(pid, SIGKILL);
            wait4(pid, &statut, 0, &usage);
            return m;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (fini != pid)
        return m;
    m.ms = maintenant_ms() - debut;
    m.kio = usage.ru_maxrss;
    m.ok = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return m;
}

// A copy of the installation folder beside a groups folder holding `groupes` empty groups.
std::string installation_avec_groupes(const std::filesystem::path& racine, int groupes)
{
    namespace fs = std::filesystem;
    std::string dossier = "g";
    dossier += std::to_string(groupes);
    const fs::path base = racine / dossier;
    const fs::path programme = fs::path(PROGRAMME_ZUMI).parent_path();
    fs::create_directories(base / "_groupes");
    fs::copy(programme, base / "zumi", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int i = 0; i < groupes; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "GROUPE%02d.DAT", i);
        std::ofstream(base / "_groupes" / nom, std::ios::binary) << std::string(792, ' ');
    }
    return (base / "zumi" / fs::path(PROGRAMME_ZUMI).filename()).string();
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const char* plateforme = argc > 2 ? argv[2] : "offscreen";
    setenv("QT_QPA_PLATFORM", plateforme, 1);
    setenv("ZUMI_BANC_QUITTER_APRES_AFFICHAGE", "1", 1);

    char modele[] = "/tmp/bench_demarrage_XXXXXX";
    if (!mkdtemp(modele))
        return 1;
    const std::string nue = FENETRE_NUE;
    const std::string texte = FENETRE_TEXTE;
    const std::string un = installation_avec_groupes(modele, 1);
    const std::string cent = installation_avec_groupes(modele, 100);
    constexpr int nombre = 4;
    const std::string* programmes[nombre] = { &nue, &texte, &un, &cent };
    const char* noms[nombre] = { "bare window", "window, one word", "zumi, 1 group", "zumi, 100 groups" };

    // One start of each first, so that all find their libraries in the cache.
    for (const std::string* p : programmes)
        if (!lancer(p->c_str()).ok) {
            std::fprintf(stderr, "%s did not start and end by itself\n", p->c_str());
            std::filesystem::remove_all(modele);
            return 1;
        }
    std::vector<double> temps[nombre], memoire[nombre], ratio_un, ratio_cent, ratio_groupes, ratio_mot,
        ratio_un_mot, ratio_cent_mot;
    for (int i = 0; i < tours; ++i) {
        // Turn the order round, so that none always follows the same one.
        Mesure m[nombre];
        for (int k = 0; k < nombre; ++k) {
            const int p = (i + k) % nombre;
            m[p] = lancer(programmes[p]->c_str());
            if (!m[p].ok) {
                std::fprintf(stderr, "run %d of %s failed\n", i, noms[p]);
                std::filesystem::remove_all(modele);
                return 1;
            }
        }
        for (int p = 0; p < nombre; ++p) {
            temps[p].push_back(m[p].ms);
            memoire[p].push_back(double(m[p].kio));
        }
        ratio_un.push_back(m[2].ms / m[0].ms);
        ratio_cent.push_back(m[3].ms / m[0].ms);
        ratio_groupes.push_back(m[3].ms / m[2].ms);
        ratio_mot.push_back(m[1].ms / m[0].ms);
        ratio_un_mot.push_back(m[2].ms / m[1].ms);
        ratio_cent_mot.push_back(m[3].ms / m[1].ms);
    }
    std::filesystem::remove_all(modele);

    std::printf("platform %s, %d rounds, the order turned round each time\n", plateforme, tours);
    std::printf("%-18s %12s %16s %16s\n", "", "median ms", "median peak MB", "highest peak MB");
    for (int p = 0; p < nombre; ++p)
        std::printf("%-18s %12.1f %16.1f %16.1f\n", noms[p], mediane(temps[p]), mediane(memoire[p]) / 1024,
            *std::max_element(memoire[p].begin(), memoire[p].end()) / 1024);
    std::printf("median of the ratios zumi 1 group / bare:    %.2f   (goal <= 1.30)\n", mediane(ratio_un));
    std::printf("median of the ratios zumi 100 groups / bare: %.2f   (goal <= 1.30)\n", mediane(ratio_cent));
    std::printf("median of the ratios 100 groups / 1 group:   %.3f  (goal <= 1.05)\n", mediane(ratio_groupes));
    std::printf("peak memory zumi 100 groups - bare (medians): %+.1f MB   (goal <= +10)\n",
        (mediane(memoire[3]) - mediane(memoire[0])) / 1024);
    std::printf("for comparison, one word / bare:             %.2f\n", mediane(ratio_mot));
    std::printf("  zumi 1 group / one word:                   %.2f\n", mediane(ratio_un_mot));
    std::printf("  zumi 100 groups / one word:                %.2f\n", mediane(ratio_cent_mot));
    return 0;
}
