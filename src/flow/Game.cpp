// Game layer: namespace Volley.
