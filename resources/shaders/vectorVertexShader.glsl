#version 150
// Vector glyphs with a geometry stage (GLSL 1.50 variant): one point per
// glyph carries the base, the vector and the numbering; the geometry stage
// builds the arrow. The programs of the views use the GLSL 1.20 sources.

in vec3 a_position;
in vec3 a_normal;
in float a_value;
in vec3 a_threshold;
in vec3 a_vector;
in vec3 a_ij;

uniform vec3 u_colorMap; // (enable, minimum, maximum)

out vec3 g_position;
out vec3 g_normal;
out vec3 g_vector;
out vec3 g_ij;
out float g_texCoord;
out float g_value;
out vec3 g_threshold;

void main()
{
    float width = u_colorMap.z - u_colorMap.y;
    if (u_colorMap.x == 0.0 || width == 0.0)
        g_texCoord = 0.0;
    else
        g_texCoord = clamp((a_value - u_colorMap.y) / width, 0.0, 1.0);
    g_position = a_position;
    g_normal = a_normal;
    g_vector = a_vector;
    g_ij = a_ij;
    g_value = a_value;
    g_threshold = a_threshold;
    gl_Position = vec4(a_position, 1.0);
}
