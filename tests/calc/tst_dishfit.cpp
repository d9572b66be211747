// The dish fit on points of known paraboloids: the focus, the vertex and the surface error
// recovered, exactly where the points are exactly enough; bad points get their messages.
#include "calc/dishfit.h"
#include "physics/radio.h"
#include "runtime/formatting.h"
#include "testsupport.h"

#include <cmath>
#include <random>

namespace {

struct Known
{
    double focus;
    double x0;
    double y0;
    double c;
};

// Points of the paraboloid h = r² / (4f) above its vertex, each moved along the normal by
// noise of the given RMS from a fixed seed; gives the noise's own RMS.
double makePoints(PointKind kind, const Known &dish, double radius, double step, double noise,
                  std::vector<MeasuredPoint> &points)
{
    std::mt19937 generator(20250216);
    std::normal_distribution<double> normal(0, noise);
    double squares = 0;
    const double a = 1 / (4 * dish.focus);
    const auto add = [&](double u, double v) {
        const double r = std::hypot(u, v);
        const double n = noise > 0 ? normal(generator) : 0;
        squares += n * n;
        // The normal of h = a·r² at r leans towards the axis by atan(2ar).
        const double slope = std::atan(2 * a * r);
        const double rr = r - n * std::sin(slope);
        const double h = a * r * r + n * std::cos(slope);
        const double ux = r > 0 ? u / r : 0;
        const double uy = r > 0 ? v / r : 0;
        if (kind == PointKind::Surface)
            points.push_back({dish.x0 + rr * ux, dish.y0 + rr * uy, dish.c + h});
        else
            points.push_back({dish.x0 + (u >= 0 ? rr : -rr), 0, dish.c - h});
    };
    for (double u = -radius; u <= radius + 1e-9; u += step) {
        if (kind == PointKind::Profile) {
            add(u, 0);
            continue;
        }
        for (double v = -radius; v <= radius + 1e-9; v += step) {
            if (std::hypot(u, v) <= radius)
                add(u, v);
        }
    }
    return std::sqrt(squares / double(points.size()));
}

} // namespace

class TestDishFit : public QObject
{
    Q_OBJECT

private slots:
    void knownDishes_data();
    void knownDishes();
    void exactlyDetermined_data();
    void exactlyDetermined();
    void deviationSigns_data();
    void deviationSigns();
    void ownDiameter();
    void goodUpToItsEdge_data();
    void goodUpToItsEdge();
    void badPoints_data();
    void badPoints();
    void ruze_data();
    void ruze();
    void csv_data();
    void csv();
};

void TestDishFit::knownDishes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("focus");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("noise");
    const int profile = int(PointKind::Profile);
    const int surface = int(PointKind::Surface);
    QTest::newRow("profile, centred, clean") << profile << 1200.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("profile, offset, 0.5 mm") << profile << 1200.0 << 37.0 << 0.0 << 0.5;
    QTest::newRow("profile, deep, offset, 2 mm") << profile << 450.0 << -120.0 << 0.0 << 2.0;
    QTest::newRow("surface, centred, clean") << surface << 900.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("surface, offset, 0.3 mm") << surface << 900.0 << 12.0 << -7.0 << 0.3;
    QTest::newRow("surface, flat, offset, 1 mm") << surface << 2500.0 << -40.0 << 25.0 << 1.0;
}

void TestDishFit::knownDishes()
{
    QFETCH(int, kind);
    QFETCH(double, focus);
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, noise);
    std::vector<MeasuredPoint> points;
    const bool surface = PointKind(kind) == PointKind::Surface;
    const double rms = makePoints(PointKind(kind), {focus, x0, y0, 100}, 1000, surface ? 50 : 5, noise, points);
    const Outcome<DishFit> outcome = fitDish(PointKind(kind), points);
    QVERIFY(std::holds_alternative<DishFit>(outcome));
    const DishFit &fit = std::get<DishFit>(outcome);
    QVERIFY2(std::abs(fit.focus - focus) < 0.001 * focus, qPrintable(QString::number(fit.focus)));
    QVERIFY(std::abs(fit.vertexX - x0) < 0.01 * focus);
    QVERIFY(std::abs(fit.vertexY - y0) < 0.01 * focus);
    if (noise == 0)
        QVERIFY2(fit.rms < 1e-6, qPrintable(QString::number(fit.rms)));
    else
        QVERIFY2(std::abs(fit.rms - rms) < 0.1 * rms, qPrintable(QString("%1 against %2").arg(fit.rms).arg(rms)));
    QVERIFY(std::abs(fit.deviations[fit.largest]) >= fit.rms);
    QCOMPARE(int(fit.losses.size()), int(std::size(kRuzeBands)));
    QVERIFY(std::abs(fit.rimDepth - fit.diameter * fit.diameter / (16 * fit.focus)) < 1e-9 * fit.rimDepth);
}

void TestDishFit::exactlyDetermined_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("three profile points") << int(PointKind::Profile);
    QTest::newRow("four surface points") << int(PointKind::Surface);
}

void TestDishFit::exactlyDetermined()
{
    QFETCH(int, kind);
    const double a = 1 / (4 * 600.0);
    std::vector<MeasuredPoint> points;
    if (PointKind(kind) == PointKind::Profile) {
        for (const double x : {-300.0, 20.0, 450.0})
            points.push_back({x, 0, 80 - a * (x - 10) * (x - 10)});
    } else {
        for (const auto &[x, y] : {std::pair{-300.0, 0.0}, {0.0, 200.0}, {400.0, -100.0}, {100.0, 100.0}})
            points.push_back({x, y, a * ((x - 10) * (x - 10) + (y + 5) * (y + 5)) + 3});
    }
    const DishFit fit = std::get<DishFit>(fitDish(PointKind(kind), points, 1200));
    QVERIFY(std::abs(fit.focus - 600) < 1e-6);
    QVERIFY(std::abs(fit.vertexX - 10) < 1e-6);
    QVERIFY(fit.rms < 1e-9);
    QCOMPARE(fit.diameter, 1200.0);
    QVERIFY(std::abs(fit.rimDepth - 150) < 1e-6);
}

void TestDishFit::deviationSigns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("moved"); // along the normal, towards the focus positive
    QTest::newRow("a profile point towards the focus") << int(PointKind::Profile) << 1.0;
    QTest::newRow("a profile point away from it") << int(PointKind::Profile) << -1.0;
    QTest::newRow("a surface point towards the focus") << int(PointKind::Surface) << 1.0;
    QTest::newRow("a surface point away from it") << int(PointKind::Surface) << -1.0;
}

void TestDishFit::deviationSigns()
{
    // One point of an exact paraboloid (f = 500 mm) moved 1 mm along its normal; among many, the
    // fit hardly follows it, so its deviation keeps the sign and nearly the size of the move.
    QFETCH(int, kind);
    QFETCH(double, moved);
    const bool surface = PointKind(kind) == PointKind::Surface;
    const double a = 1 / (4 * 500.0);
    std::vector<MeasuredPoint> points;
    for (int i = -20; i <= 20; ++i) {
        for (int j = surface ? -20 : 0; j <= (surface ? 20 : 0); ++j) {
            const double x = 25.0 * i;
            const double y = 25.0 * j;
            const double h = a * (x * x + y * y);
            points.push_back({x, y, surface ? h : 300 - h});
        }
    }
    // The point at r = 300 mm: its inward normal (towards the axis and up) is (−2ar, 1)/√(1 + 4a²r²).
    const std::size_t at = surface ? std::size_t(32 * 41 + 20) : 32;
    QCOMPARE(points[at].x, 300.0);
    const double r = 300;
    const double length = std::sqrt(1 + 4 * a * a * r * r);
    points[at].x -= moved * 2 * a * r / length;
    points[at].value += (surface ? 1 : -1) * moved / length;
    const DishFit fit = std::get<DishFit>(fitDish(PointKind(kind), points));
    const double deviation = fit.deviations[at];
    QVERIFY2(deviation * moved > 0.9 && deviation * moved <= 1, qPrintable(QString::number(deviation)));
    QCOMPARE(fit.largest, at);
}

void TestDishFit::ownDiameter()
{
    // Without a diameter the fit takes twice its farthest point from the axis it found: points
    // from 37 − 620 to 37 + 580 mm about a vertex at 37 mm reach 620 mm out.
    const double a = 1 / (4 * 480.0);
    std::vector<MeasuredPoint> points;
    for (double x = 37 - 620; x <= 37 + 580; x += 10)
        points.push_back({x, 0, 200 - a * (x - 37) * (x - 37)});
    const DishFit fit = std::get<DishFit>(fitDish(PointKind::Profile, points));
    QVERIFY(std::abs(fit.diameter - 1240) < 1e-6);
    QVERIFY(std::abs(fit.rimDepth - 620 * 620 * a) < 1e-6);
    QCOMPARE(std::get<DishFit>(fitDish(PointKind::Profile, points, 1200)).diameter, 1200.0);
}

void TestDishFit::goodUpToItsEdge_data()
{
    QTest::addColumn<double>("scale"); // of the RMS that loses exactly 1 dB at 10368 MHz
    QTest::addColumn<int>("band");
    QTest::newRow("just under 1 dB at 10368") << 1 - 1e-9 << 10368;
    QTest::newRow("just over it") << 1 + 1e-9 << 5760;
    QTest::newRow("far under") << 0.1 << 24048;
}

void TestDishFit::goodUpToItsEdge()
{
    QFETCH(double, scale);
    QFETCH(int, band);
    // 1 dB at 10368 MHz: 685.8·(ε/λ)² = 1, ε = λ/√685.8 with λ = 299792.458/10368 mm.
    const double rms = 299792.458 / 10368 / std::sqrt(685.8) * scale;
    QCOMPARE(highestBandUnder1Db(ruzeLosses(rms)), std::optional<int>(band));
}

void TestDishFit::badPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("points"); // "x,y,value;…"
    QTest::addColumn<QString>("message");
    const int profile = int(PointKind::Profile);
    const int surface = int(PointKind::Surface);
    QTest::newRow("two profile points") << profile << "0,0,10;100,0,5" << "断面の当てはめには 3 点以上が要ります";
    QTest::newRow("three surface points") << surface << "0,0,1;1,0,2;0,1,2" << "面の当てはめには 4 点以上が要ります";
    QTest::newRow("surface points on a line") << surface << "0,0,1;100,0,2;200,0,5;300,0,10"
                                              << "点が一直線に並んでいるか、重なっていて、放物面が決まりません";
    QTest::newRow("profile points at one x") << profile << "50,0,1;50,0,2;50,0,3"
                                             << "点が一直線に並んでいるか、重なっていて、放物面が決まりません";
    QTest::newRow("a profile that bulges") << profile << "-100,0,0;0,0,-5;100,0,0"
                                           << "当てはめた面がパラボラになりません（凸面か平面です）";
    QTest::newRow("a flat surface") << surface << "0,0,1;100,0,1;0,100,1;100,100,1;50,30,1"
                                    << "当てはめた面がパラボラになりません（凸面か平面です）";
}

void TestDishFit::badPoints()
{
    QFETCH(int, kind);
    QFETCH(QString, points);
    QFETCH(QString, message);
    std::vector<MeasuredPoint> measured;
    for (const QString &point : points.split(';')) {
        const QStringList xyz = point.split(',');
        measured.push_back({xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()});
    }
    const Outcome<DishFit> outcome = fitDish(PointKind(kind), measured);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

void TestDishFit::ruze_data()
{
    QTest::addColumn<double>("rms");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("loss");
    QTest::newRow("1 mm at 10368 MHz") << 1.0 << 10368.0 << "0.82";
    QTest::newRow("3 mm at 1296 MHz") << 3.0 << 1296.0 << "0.12";
    QTest::newRow("a sixteenth of a wavelength") << 299792.458 / 5760 / 16 << 5760.0 << "2.68";
}

void TestDishFit::ruze()
{
    QFETCH(double, rms);
    QFETCH(double, mhz);
    QFETCH(QString, loss);
    QCOMPARE(QString::fromStdString(twoDecimals(ruzeLossDb(rms, mhz))), loss);
}

void TestDishFit::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("message"); // or the first point, "x y value"
    QTest::newRow("a profile with a header") << QByteArray("x_mm,depth_mm\r\n0,120\r\n100,118\r\n") << 2 << "0 0 120";
    QTest::newRow("a surface without one") << QByteArray("0,0,1\n10,0,1.1\n\n0,10,1.1\n") << 3 << "0 0 1";
    QTest::newRow("columns by their names") << QByteArray("depth_mm,x_mm\n120,-600\n118,-500\n") << 2 << "-600 0 120";
    QTest::newRow("a spreadsheet's UTF-8 mark and semicolons")
        << QByteArray("\xEF\xBB\xBFx_mm;depth_mm\n\"-600\";120\n-500;118\n") << 2 << "-600 0 120";
    QTest::newRow("a surface by name, with tabs") << QByteArray("z_mm\tx_mm\ty_mm\n1\t0\t5\n") << 1 << "0 5 1";
    QTest::newRow("a malformed row") << QByteArray("x_mm,depth_mm\n0,120\n100;118\n200,110\n") << 0
                                     << "p.csv の 3 行目が読めません（列の数が違います）";
    QTest::newRow("a row of letters") << QByteArray("x_mm,depth_mm\n0,120\n\nabc,1\n") << 0
                                      << "p.csv の 4 行目、1 列目（x_mm）の 'abc' は数ではありません";
    QTest::newRow("a blank inside a number") << QByteArray("x_mm,depth_mm\n0,120\n6 00,1\n") << 0
                                             << "p.csv の 3 行目、1 列目（x_mm）の '6 00' は数ではありません";
    QTest::newRow("an empty field") << QByteArray("x_mm,depth_mm\n0,\n") << 0 << "p.csv の 2 行目、2 列目（depth_mm）が空です";
    // A typo in the first point is no header: it is refused, not dropped.
    QTest::newRow("a typo in the first point") << QByteArray("O,-5.5\n100,-4\n") << 0
                                               << "p.csv の最初の行は x_mm,depth_mm か x_mm,y_mm,z_mm の見出しにしてください";
    QTest::newRow("a column twice") << QByteArray("x_mm,depth_mm,x_mm\n0,1,2\n") << 0
                                    << "p.csv の 1 行目の見出しに x_mm が二つあります: どちらの列を読むか決められません";
    QTest::newRow("four columns") << QByteArray("1,2,3,4\n") << 0 << "p.csv は x_mm,depth_mm か x_mm,y_mm,z_mm の表にしてください";
    QTest::newRow("a header only") << QByteArray("x_mm,depth_mm\n") << 0 << "p.csv に点がありません";
    QTest::newRow("a quote left open") << QByteArray("x_mm,depth_mm\n\"0,120\n100,118\n") << 0
                                       << "p.csv の 2 行目の引用符 \" が閉じていません";
}

void TestDishFit::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    QFETCH(QString, message);
    const Outcome<PointTable> read = readPointsCsv(text.toStdString(), "p.csv");
    if (points == 0) {
        QVERIFY(std::holds_alternative<CheckMessage>(read));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(read).text), message);
        return;
    }
    const std::vector<MeasuredPoint> &found = std::get<PointTable>(read).points;
    QCOMPARE(int(found.size()), points);
    QCOMPARE(QString("%1 %2 %3").arg(found[0].x).arg(found[0].y).arg(found[0].value), message);
}

QTEST_APPLESS_MAIN(TestDishFit)
#include "tst_dishfit.moc"
