#pragma once

// The type a prepared statement is told to bind a value as, whatever the
// value's own type.
enum class ParameterType { Integer, Int64, Double, Text };
