// A telemetry file read back: its columns by header name, one value per
// frame. Every value of the file reads back exactly (the program writes
// doubles with %.17g, and the whole numbers fit a double).
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using TelemetryColumns = std::map<std::string, std::vector<double>>;

// Rows are read up to the first one with fewer cells than the header.
inline TelemetryColumns ParseTelemetry(const std::string& text) {
  std::stringstream in(text);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  TelemetryColumns columns;
  while (std::getline(in, line)) {
    std::vector<double> values;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) values.push_back(std::strtod(cell.c_str(), nullptr));
    if (values.size() < names.size()) break;
    for (size_t i = 0; i < names.size(); ++i) columns[names[i]].push_back(values[i]);
  }
  return columns;
}

inline TelemetryColumns ReadTelemetry(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseTelemetry(text.str());
}
