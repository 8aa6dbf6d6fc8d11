// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Cases about rights cannot fail for root, who may write anything: they skip there, and the
// test's "_compte" run (comme_compte.sh) runs them again as an account of its own.
#include <QTest>
#include <unistd.h>

#define PASSER_SI_ROOT()                                                                                     \
    do {                                                                                                     \
        if (::geteuid() == 0)                                                                                \
            QSKIP("root may write anything: the test's _compte run does this case as an account");         \
    } while (false)
