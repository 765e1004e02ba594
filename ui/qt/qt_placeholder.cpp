// Replaced by the Qt shell.
namespace fw::qt {}
