// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/heapsort.h"

#include <QtTest>

using Reihe = std::vector<double>;
// Checks that HeapSort orders X ascending and moves Y, Zusatz, XReg and YReg by the same
// permutation. The table rows pin the exact order it leaves among equal X, with the three other
// series derived from Y so that a series left behind shows up; a large permutation then tests the
// order where no X repeats.
Q_DECLARE_METATYPE(Reihe)

class HeapSortTest : public QObject {
    Q_OBJECT
private slots:
    void sortiert_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("yDanach");
        QTest::newRow("drei") << Reihe{3, 1, 2} << Reihe{30, 10, 20} << Reihe{10, 20, 30};
        // HeapSort is not stable: equal keys come out as 2, 3, 1. The expected order pins its
        // exchanges, so a sort that kept 1, 2, 3 would fail here.
        QTest::newRow("drei gleiche") << Reihe{5, 5, 5} << Reihe{1, 2, 3} << Reihe{2, 3, 1};
        QTest::newRow("zwei gleiche") << Reihe{1, 1} << Reihe{1, 2} << Reihe{2, 1};
        QTest::newRow("vier gleiche")
            << Reihe{4, 4, 4, 4} << Reihe{1, 2, 3, 4} << Reihe{2, 3, 4, 1};
        QTest::newRow("schon sortiert")
            << Reihe{1, 2, 3, 4, 5} << Reihe{1, 2, 3, 4, 5} << Reihe{1, 2, 3, 4, 5};
        // Traced by hand through the sift rules: the tie swaps its pair.
        QTest::newRow("1, 5, 5") << Reihe{1, 5, 5} << Reihe{1, 2, 3} << Reihe{1, 3, 2};
        QTest::newRow("ein Paar") << Reihe{7} << Reihe{1} << Reihe{1};
        QTest::newRow("leer") << Reihe{} << Reihe{} << Reihe{};
        QTest::newRow("absteigend") << Reihe{6, 5, 4, 3, 2, 1, 0} << Reihe{0, 1, 2, 3, 4, 5, 6}
                                    << Reihe{6, 5, 4, 3, 2, 1, 0};
    }
    void sortiert() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, yDanach);
        TMessWerte m;
        m.X = x;
        m.Y = y;
        // The other three series carry y scaled, so they show the permutation.
        for (double v : y) {
            m.Zusatz.push_back(10 * v);
            m.XReg.push_back(100 * v);
            m.YReg.push_back(1000 * v);
        }
        HeapSort(m);
        QVERIFY(std::is_sorted(m.X.begin(), m.X.end()));
        QCOMPARE(m.Y, yDanach);
        for (size_t i = 0; i < m.Y.size(); ++i) {
            QCOMPARE(m.Zusatz[i], 10 * m.Y[i]);
            QCOMPARE(m.XReg[i], 100 * m.Y[i]);
            QCOMPARE(m.YReg[i], 1000 * m.Y[i]);
        }
    }

    void grosseMenge() {
        TMessWerte m;
        for (int i = 0; i < 10007; ++i) {
            // 7919 and 10007 are coprime, so X takes each value from 0 to 10006 once; i = 2 gives
            // 15838 - 10007 = 5831. The largest product, about 79 million, still fits an int.
            m.X.push_back((i * 7919) % 10007);
            m.Y.push_back(i);
        }
        m.Zusatz = m.XReg = m.YReg = m.Y;
        HeapSort(m);
        for (int i = 0; i < 10007; ++i) QCOMPARE(m.X[i], double(i));
        // Y holds the index a pair had before the sort, so putting it through the same formula
        // must give back the X now at position i.
        for (int i = 0; i < 10007; ++i) QCOMPARE(int(m.Y[i]) * 7919 % 10007, i);
    }
};

QTEST_GUILESS_MAIN(HeapSortTest)
#include "heapsort_test.moc"
