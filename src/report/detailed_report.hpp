#pragma once

#include "app/analysis_case.hpp"

#include <filesystem>
#include <ostream>

namespace velmora {

// Name of the report of a first-ply failure run.
inline constexpr const char* REPORT_FILE_NAME = "Answer.txt";

// Writes "Answer.txt" in `output_folder`, replacing any earlier report: the
// materials, the laminate and its loading as entered, every stiffness matrix,
// the hygrothermal resultants, the first-ply failure prediction, and the
// midplane strains and ply stresses at the failure loads. Returns false, after
// a message on `error_out` naming the file and the reason, when the file
// cannot be created or written.
bool write_detailed_report(
    const float& delta_temperature, const float& delta_moisture, const float& total_thickness,
    const PerMaterial& e11, const PerMaterial& e22, const PerMaterial& nu12, const PerMaterial& g12,
    const PerMaterial& alp11, const PerMaterial& alp22, const PerMaterial& beta11,
    const PerMaterial& beta22, const PerInterface& z_coord, const PerMaterial& thickness,
    const PerPly& angle_degrees, const LoadVector& failure_loads, const LoadVector& thermal_resultants,
    const LoadVector& moisture_resultants, const OneBased<int, MAX_PLIES>& material,
    const int& material_count, const int& ply_count, const OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
    const OneBased<Matrix3, MAX_PLIES>& qbar_matrix, const Matrix6& abd_matrix,
    const Matrix6& abd_inverse, const StrainVector& midplane_strains, const FaceStresses& ply_stresses_xy,
    const FaceStresses& ply_stresses_12, const LoadVector& unit_loads, const char& symmetric_answer,
    const float& stress_free_temperature, const float& service_temperature, const float& load_factor,
    const int& failed_ply, const std::filesystem::path& output_folder, std::ostream& error_out);

}  // namespace velmora
