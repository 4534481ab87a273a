#version 150
// Builds one arrow per glyph point: the body from base to tip and the head
// as three lines from the tip and a triangle through the head points, with
// the plane projection, scales and skip rule of the GLSL 1.20 program.

layout(points) in;
layout(line_strip, max_vertices = 12) out;

in vec3 g_position[];
in vec3 g_normal[];
in vec3 g_vector[];
in vec3 g_ij[];
in float g_texCoord[];
in float g_value[];
in vec3 g_threshold[];

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
uniform float u_vecPlane; // 0 none, 1 XY, 2 XZ, 3 YZ, 4 the surface plane
uniform float u_vecHeadScale;
uniform float u_vecBodyScale;
uniform float u_vecSkip;

out float v_texCoord;
out float v_value;
out vec3 v_threshold;

bool skipped(float index, float k)
{
    if (index < 0.0)
        return false;
    return index - k * floor((index + 0.5) / k) > 0.5;
}

void emit(vec3 point)
{
    gl_Position = u_projectionMatrix * u_viewMatrix * u_modelMatrix * vec4(point, 1.0);
    v_texCoord = g_texCoord[0];
    v_value = g_value[0];
    v_threshold = g_threshold[0];
    EmitVertex();
}

void main()
{
    float k = u_vecSkip + 1.0;
    if (skipped(g_ij[0].x, k) || skipped(g_ij[0].y, k))
        return;

    vec3 n;
    if (u_vecPlane < 0.5)
        n = vec3(0.0);
    else if (u_vecPlane < 1.5)
        n = vec3(0.0, 0.0, 1.0);
    else if (u_vecPlane < 2.5)
        n = vec3(0.0, 1.0, 0.0);
    else if (u_vecPlane < 3.5)
        n = vec3(1.0, 0.0, 0.0);
    else {
        float len = length(g_normal[0]);
        n = len > 0.0 ? g_normal[0] / len : vec3(0.0);
    }

    vec3 base = g_position[0];
    vec3 body = (g_vector[0] - dot(g_vector[0], n) * n) * u_vecBodyScale;
    float bodyLength = length(body);
    if (bodyLength == 0.0)
        return;
    vec3 tip = base + body;
    vec3 e0 = body / bodyLength;
    vec3 r = normalize(vec3(0.33333, 1.245, 7.145));
    vec3 side = cross(r, e0);
    if (length(side) < 1e-6)
        side = cross(vec3(1.0, 0.0, 0.0), e0);
    vec3 e1 = normalize(side);
    vec3 e2 = normalize(cross(e1, e0));
    float h = u_vecHeadScale * bodyLength;
    vec3 p0 = tip - (e0 + 0.57 * e1) * h;
    vec3 p1 = tip - (e0 - 0.285 * e1 + 0.4936 * e2) * h;
    vec3 p2 = tip - (e0 - 0.285 * e1 - 0.4936 * e2) * h;

    emit(base);
    emit(tip);
    emit(p0);
    emit(p1);
    emit(p2);
    emit(p0);
    EndPrimitive();
    emit(tip);
    emit(p1);
    EndPrimitive();
    emit(tip);
    emit(p2);
    EndPrimitive();
}
