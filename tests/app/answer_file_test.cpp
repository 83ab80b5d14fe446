// The numbers of "Answer.txt" against lamination theory: a run of the real
// program on an unsymmetric laminate of two materials with a temperature and
// a moisture change, every stiffness, resultant, strain and stress table of the
// report compared with the independent double-precision calculation of
// reference_lamination.hpp. The case is chosen so that each table differs
// clearly from the ones it could be mixed up with.

#include "support/reference_lamination.hpp"
#include "support/program_runner.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace reference = velmora::testing::reference;
using reference::Mat3;
using reference::Mat6;
using reference::Vec3;
using reference::Vec6;
using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_velmora;
using velmora::testing::split_records;

// Carbon/epoxy and glass/epoxy in SI units, with expansion across and along
// the fibers under both changes; the thermal and moisture coefficients are in
// different ratios, so the two resultant vectors point in different directions
// as well as having opposite signs under cooling and swelling.
const reference::Lamina CARBON{140e9, 9.5e9, 0.3, 5.5e9, -0.4e-6, 28e-6, 0.0001, 0.0045, 0.00014,
                               1800e6, 1300e6, 55e6, 210e6, 80e6};
const reference::Lamina GLASS{42e9, 11e9, 0.27, 4.2e9, 6.5e-6, 24e-6, 0.0003, 0.0055, 0.00022,
                              1100e6, 650e6, 35e6, 140e6, 65e6};
// [0 carbon / 90 glass / 45 carbon], bottom ply first: neither symmetric nor
// balanced, so every block of [ABD] is filled.
const reference::Laminate LAMINATE{{CARBON, GLASS}, {{0, 0.0}, {1, 90.0}, {0, 45.0}}};
const double STRESS_FREE_TEMPERATURE = 150.0;
const double SERVICE_TEMPERATURE = 25.0;
const double MOISTURE = 0.75;
const Vec6 UNIT_LOADS{1.0, 0.5, 0.25, 0.0, 0.0, 0.0};

std::string values(std::initializer_list<double> list) {
    std::ostringstream text;
    const char* separator = "";
    for (const double v : list) {
        text << separator << v;
        separator = " ";
    }
    return text.str() + "\n";
}

// The whole dialogue typed at the keyboard: mode 1, both materials and their
// strengths, the three plies, the unit loads, the temperatures and moisture,
// Tsai-Wu, and Enter at the pause.
std::string dialogue() {
    std::string input = "1\nN\n2\n";
    for (const reference::Lamina& m : LAMINATE.materials)
        input += values({m.e1, m.e2, m.nu12, m.g12}) + values({m.alpha1, m.alpha2}) + values({m.beta1, m.beta2}) +
                 values({m.thickness});
    input += "Y\nN\n";
    for (const reference::Lamina& m : LAMINATE.materials)
        input += values({m.x_tension, m.x_compression, m.y_tension, m.y_compression, m.shear});
    input += "Y\nN\nN\n3\n";
    for (const reference::Layer& layer : LAMINATE.layers)
        input += values({static_cast<double>(layer.material + 1), layer.degrees});
    input += "Y\n" + values({UNIT_LOADS[0], UNIT_LOADS[1], UNIT_LOADS[2], UNIT_LOADS[3], UNIT_LOADS[4], UNIT_LOADS[5]}) +
             "Y\n" + values({STRESS_FREE_TEMPERATURE}) + values({SERVICE_TEMPERATURE}) + values({MOISTURE}) +
             "Y\n3\n\n";
    return input;
}

// One printed number and the value of one unit in its last printed digit.
struct Printed {
    double value = 0.0;
    double last_digit = 0.0;
};

Printed parse_field(const std::string& field) {
    Printed p;
    p.value = std::stod(field);
    const std::size_t point = field.find('.');
    const std::size_t exponent_at = field.find('E');
    const std::size_t end = exponent_at == std::string::npos ? field.size() : exponent_at;
    const int digits = static_cast<int>(end - point - 1);
    const int exponent = exponent_at == std::string::npos ? 0 : std::stoi(field.substr(exponent_at + 1));
    p.last_digit = std::pow(10.0, exponent - digits);
    return p;
}

// `count` fields of `width` columns, the first at column `first` (from 0),
// one every `stride` columns.
std::vector<Printed> fields(const std::string& record, std::size_t first, std::size_t width, std::size_t stride,
                            std::size_t count) {
    std::vector<Printed> row;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = first + i * stride;
        if (at + width > record.size()) {
            ADD_FAILURE() << "record too short for field " << i + 1 << ": \"" << record << "\"";
            row.push_back({});
            continue;
        }
        row.push_back(parse_field(record.substr(at, width)));
    }
    return row;
}

// Relative share of an entry's scale by which the program's single-precision
// result may differ from the double-precision reference, on top of half a unit
// in the last printed digit.
const double RELATIVE_TOLERANCE = 1e-4;

bool near(const Printed& printed, double expected, double scale) {
    return std::abs(printed.value - expected) <= 0.5 * printed.last_digit + RELATIVE_TOLERANCE * scale;
}

void expect_near(const Printed& printed, double expected, double scale, const std::string& what) {
    EXPECT_TRUE(near(printed, expected, scale)) << what << ": printed " << printed.value << ", expected " << expected
                                                << " (scale " << scale << ")";
}

// The report split into records, with the position of each heading.
struct Report {
    std::vector<std::string> records;

    std::size_t find(const std::string& heading) const {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i] == heading) return i;
        ADD_FAILURE() << "no record \"" << heading << "\"";
        return records.size();
    }
    const std::string& at(std::size_t i) const {
        static const std::string missing;
        return i < records.size() ? records[i] : missing;
    }
};

// A 3 x 3 matrix printed (3(3X,E13.6)) in the three records after its heading
// and the empty record below it; entry (i, j) measured against
// sqrt(|M(i,i) M(j,j)|), the natural size of an off-diagonal term of a
// stiffness matrix, so that the terms that vanish are held to it.
void expect_matrix3(const Report& report, const std::string& heading, const Mat3& expected) {
    const std::size_t at = report.find(heading);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<Printed> row = fields(report.at(at + 2 + i), 3, 13, 16, 3);
        for (std::size_t j = 0; j < 3; ++j)
            expect_near(row[j], expected[i][j], std::sqrt(std::abs(expected[i][i] * expected[j][j])),
                        heading + " (" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")");
    }
}

// A 6 x 6 matrix printed (6(E12.5,1X)), measured the same way.
void expect_matrix6(const Report& report, const std::string& heading, const Mat6& expected) {
    const std::size_t at = report.find(heading);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::vector<Printed> row = fields(report.at(at + 2 + i), 0, 12, 13, 6);
        for (std::size_t j = 0; j < 6; ++j)
            expect_near(row[j], expected[i][j], std::sqrt(std::abs(expected[i][i] * expected[j][j])),
                        heading + " (" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")");
    }
}

double largest(const double* first, const double* last) {
    double m = 0.0;
    for (const double* p = first; p != last; ++p) m = std::max(m, std::abs(*p));
    return m;
}

// Forces and moments (or strains and curvatures), each triple measured
// against its largest entry.
void expect_vector6(const std::vector<Printed>& printed, const Vec6& expected, const std::string& what) {
    const double forces = largest(expected.data(), expected.data() + 3);
    const double moments = largest(expected.data() + 3, expected.data() + 6);
    for (std::size_t i = 0; i < 6; ++i)
        expect_near(printed[i], expected[i], i < 3 ? forces : moments, what + " " + std::to_string(i + 1));
}

// A stress table: per ply a dash record, face 1 (z and three stresses), the
// ply number, face 2; each column measured against its largest entry.
void expect_stress_table(const Report& report, const std::string& heading,
                         const std::vector<std::array<Vec3, 2>>& expected, const std::vector<double>& z) {
    std::array<double, 3> scale{};
    for (const auto& ply : expected)
        for (const Vec3& face : ply)
            for (std::size_t c = 0; c < 3; ++c) scale[c] = std::max(scale[c], std::abs(face[c]));
    const double height = z.back() - z.front();
    std::size_t at = report.find(heading) + 5;
    for (std::size_t k = 0; k < expected.size(); ++k, at += 4) {
        const std::string ply = "ply " + std::to_string(k + 1);
        EXPECT_EQ(report.at(at), std::string(62, '-')) << heading << " " << ply;
        EXPECT_EQ(std::stoi(report.at(at + 2)), static_cast<int>(k + 1)) << heading;
        for (std::size_t face = 0; face < 2; ++face) {
            const std::vector<Printed> row = fields(report.at(at + 1 + 2 * face), 7, 12, 14, 4);
            const std::string where = heading + " " + ply + " face " + std::to_string(face + 1);
            expect_near(row[0], z[k + face], height, where + " z");
            for (std::size_t c = 0; c < 3; ++c)
                expect_near(row[c + 1], expected[k][face][c], scale[c], where + " component " + std::to_string(c + 1));
        }
    }
}

void flatten(double value, std::vector<double>& out) { out.push_back(value); }
template <typename T, std::size_t N>
void flatten(const std::array<T, N>& table, std::vector<double>& out) {
    for (const T& item : table) flatten(item, out);
}

// The largest difference between two tables, as a share of their largest
// entry: the case must tell apart the quantities a report could mix up.
template <typename Table>
double relative_difference(const Table& a, const Table& b) {
    std::vector<double> x, y;
    flatten(a, x);
    flatten(b, y);
    double difference = 0.0, size = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        difference = std::max(difference, std::abs(x[i] - y[i]));
        size = std::max({size, std::abs(x[i]), std::abs(y[i])});
    }
    return difference / size;
}

class AnswerFile : public ::testing::Test {
protected:
    // One run of the program for all the tests; a folder of its own for each
    // test process, since test runners may start one per test, side by side.
    static void SetUpTestSuite() {
        const auto folder = make_scratch_folder("answer-file-" + std::to_string(getpid()));
        const auto run = run_velmora(folder, dialogue());
        exit_status_ = run.exit_status;
        error_ = run.err;
        report_.records = split_records(read_file(folder / "Answer.txt"), "\r\n");
        std::filesystem::remove_all(folder);
        stiffness_ = reference::laminate_stiffness(LAMINATE, SERVICE_TEMPERATURE - STRESS_FREE_TEMPERATURE, MOISTURE);
        failure_ = reference::tsai_wu_first_ply_failure(LAMINATE, stiffness_, UNIT_LOADS);
        Vec6 failure_loads{};
        for (std::size_t i = 0; i < 6; ++i) failure_loads[i] = failure_.factor * UNIT_LOADS[i];
        at_failure_ = reference::response(LAMINATE, stiffness_, failure_loads, true);
    }

    void SetUp() override {
        ASSERT_EQ(exit_status_, 0) << error_;
        ASSERT_EQ(error_, "");
        ASSERT_GT(report_.records.size(), 100u);
    }

    static inline int exit_status_ = -1;
    static inline std::string error_;
    static inline Report report_;
    static inline reference::Stiffness stiffness_;
    static inline reference::FirstPlyFailure failure_;
    static inline reference::Response at_failure_;
};

TEST_F(AnswerFile, TheCaseTellsApartTheTablesThatCouldBeMixedUp) {
    EXPECT_GT(relative_difference(stiffness_.thermal, stiffness_.moisture), 0.5);
    EXPECT_GT(relative_difference(stiffness_.q[0], stiffness_.q[1]), 0.5);
    EXPECT_GT(relative_difference(stiffness_.qbar[0], stiffness_.qbar[2]), 0.5);
    EXPECT_GT(relative_difference(stiffness_.abd, stiffness_.abd_inverse), 0.5);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_GT(relative_difference(at_failure_.stress_xy[k][0], at_failure_.stress_xy[k][1]), 0.01) << k + 1;
        if (k != 0) {  // the 0-degree ply has the same stresses in both axes
            EXPECT_GT(relative_difference(at_failure_.stress_xy[k], at_failure_.stress_12[k]), 0.5) << k + 1;
        }
    }
    // Neither change is negligible beside the other.
    const double thermal = largest(stiffness_.thermal.data(), stiffness_.thermal.data() + 3);
    const double moisture = largest(stiffness_.moisture.data(), stiffness_.moisture.data() + 3);
    EXPECT_GT(std::min(thermal, moisture), 0.2 * std::max(thermal, moisture));
}

TEST_F(AnswerFile, StiffnessMatricesOfBothMaterialsAndEveryPly) {
    for (std::size_t m = 0; m < 2; ++m)
        expect_matrix3(report_, "   THE [Q] MATRIX FOR MATERIAL NUMBER  " + std::to_string(m + 1) + ":", stiffness_.q[m]);
    for (std::size_t k = 0; k < 3; ++k)
        expect_matrix3(report_, "   THE [QBAR] MATRIX FOR PLY NUMBER  " + std::to_string(k + 1) + ":",
                       stiffness_.qbar[k]);
    expect_matrix6(report_, "   THE [ABD] MATRIX IS:", stiffness_.abd);
    expect_matrix6(report_, "   THE [abd] MATRIX IS:", stiffness_.abd_inverse);
}

TEST_F(AnswerFile, ThermalAndMoistureResultants) {
    const std::size_t thermal = report_.find("    THERMAL STRESS AND MOMENT RESULTANTS ARE:");
    expect_vector6(fields(report_.at(thermal + 3), 0, 10, 11, 6), stiffness_.thermal, "thermal resultant");
    const std::size_t moisture = report_.find("    MOISTURE STRESS AND MOMENT RESULTANTS ARE:");
    expect_vector6(fields(report_.at(moisture + 3), 0, 10, 11, 6), stiffness_.moisture, "moisture resultant");
}

TEST_F(AnswerFile, LoadFactorFailureLoadsAndFailedPly) {
    const std::size_t at = report_.find("   FIRST-PLY FAILURE IS PREDICTED TO OCCUR IF LOADS");
    const std::string factor_record = report_.at(at + 1);
    ASSERT_EQ(factor_record.substr(0, 33), "    ARE INCREASED BY A FACTOR OF ");
    expect_near(parse_field(factor_record.substr(33)), failure_.factor, failure_.factor, "load factor");
    Vec6 failure_loads{};
    for (std::size_t i = 0; i < 6; ++i) failure_loads[i] = failure_.factor * UNIT_LOADS[i];
    expect_vector6(fields(report_.at(at + 6), 0, 10, 11, 6), failure_loads, "failure load");
    EXPECT_EQ(report_.find("   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER " +
                           std::string(failure_.ply < 10 ? " " : "") + std::to_string(failure_.ply)),
              at + 9);
}

// The strains and stresses at the failure loads: [abd] (N + N thermal +
// N moisture), and [QBAR] times the strain at each face less the ply's free
// thermal and moisture strain, in laminate and in ply axes. N is the reference
// factor times the unit loads, which the report's failure loads match to their
// three printed digits (above); those digits alone would be too coarse here.
TEST_F(AnswerFile, MidplaneStrainsAndPlyStressesAtFailure) {
    const std::size_t strains = report_.find("    CALCULATED MIDPLANE STRAINS AND CURVATURES");
    const std::string& record = report_.at(strains + 4);
    std::vector<Printed> printed;
    for (const std::size_t column : {1u, 12u, 23u, 33u, 44u, 55u}) printed.push_back(fields(record, column, 10, 0, 1)[0]);
    expect_vector6(printed, at_failure_.midplane, "midplane strain");

    expect_stress_table(report_, " LAMINATE PLY STRESSES IN THE x-y COORDINATE SYSTEM", at_failure_.stress_xy,
                        stiffness_.z);
    expect_stress_table(report_, " LAMINATE PLY STRESSES IN THE 1-2 COORDINATE SYSTEM", at_failure_.stress_12,
                        stiffness_.z);
}

}  // namespace
