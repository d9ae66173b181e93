#pragma once

#include <QString>

#include <optional>

/// Turns the system's file names (written for Windows: "\" separators, any letter case) into paths that
/// exist here. "\" means "/"; each component is matched against what exists without regard to case (an
/// exact match wins); "." and ".." are resolved; components that do not exist keep their spelling.
namespace PathResolver {

/// `name` resolved inside `base` (or from the root when `name` is absolute).
QString resolve(const QString& base, const QString& name);

/// For a name built from outside input: the resolved path, or nullopt when it would leave `base`
/// (through "..", an absolute name elsewhere, or a symbolic link that points outside).
std::optional<QString> resolveInside(const QString& base, const QString& name);

/// True when `path` is `base` or lies below it (both clean absolute paths).
bool isInside(const QString& base, const QString& path);

} // namespace PathResolver
