#version 120
// Surface colouring: thresholds, the silhouette mask, preview, highlight,
// selection and outline colours, the colormap with its missing-value colour,
// and lighting. Compiled with FLAT_COLOUR, it leaves the colormap and the
// lighting out, for draws that turn both off; compiled with ONE_COLOUR, it
// gives only the constant colour, for draws that also turn off the
// thresholds, the mask, the preview, the highlight, the selection and the
// outline colour (or draw no outline vertices).

uniform vec4 u_nanColor;
uniform vec4 u_highlightColor;
uniform vec4 u_selectColor;
uniform vec4 u_outlineColor;
uniform vec4 u_previewColor;
uniform float u_highlightOutlineOnly;
uniform float u_useOutlineColor;
uniform float u_maskMode;
uniform vec4 u_maskColor;
uniform float u_outlineSelectMode;
uniform vec4 u_constColor;
uniform float u_alphaValue;
uniform float u_enableLight;
uniform vec3 u_colorMap;
uniform mat3 u_thresholdMatrix; // column k: (enable, low, high) of channel k
uniform float u_selected;
uniform float u_highlighted;
uniform float u_isPreview;

// The view's colormap texture, texture unit 0.
uniform sampler1D s_colormapTexture;

varying float v_texCoord;
varying float v_value;
varying vec3 v_threshold;
varying float v_isOutline;
varying vec3 v_eyeNormal;

void main()
{
#ifdef ONE_COLOUR
    gl_FragColor = vec4(u_constColor.rgb, u_alphaValue);
#else
    for (int k = 0; k < 3; ++k) {
        vec3 channel = u_thresholdMatrix[k];
        if (channel.x != 0.0 && (v_threshold[k] < channel.y || v_threshold[k] > channel.z))
            discard;
    }

    if (u_maskMode == 1.0) {
        gl_FragColor = u_maskColor;
        return;
    }

    bool outline = v_isOutline > 0.5;
    bool marksApply = (outline || u_highlightOutlineOnly == 0.0) && u_outlineSelectMode != 1.0;
    bool highlighted = u_highlighted == 1.0 && marksApply;
    bool selected = u_selected == 1.0 && marksApply;
    bool preview = u_isPreview == 1.0;

    vec4 color;
    if (preview)
        color = u_previewColor;
    else if (highlighted)
        color = u_highlightColor;
    else if (selected)
        color = u_selectColor;
    else if (outline && u_useOutlineColor == 1.0)
        color = u_outlineColor;
    else
        color = u_constColor;

#ifndef FLAT_COLOUR
    if (!preview && !highlighted && !selected && u_colorMap.x != 0.0) {
        if (v_value > -1e30 && v_value < 1e30)
            color = texture1D(s_colormapTexture, v_texCoord);
        else
            color = u_nanColor;
    }

    if (u_enableLight >= 1.5) {
        float len = length(v_eyeNormal);
        vec3 n = len > 1e-8 ? v_eyeNormal / len : vec3(0.0);
        vec3 light = normalize(vec3(0.3, 0.5, 0.8));
        float diffuse = abs(dot(n, light));
        vec3 m = n.z > 0.0 ? n : -n;
        vec3 r = -light - 2.0 * dot(m, -light) * m;
        float specular = 0.3 * pow(max(r.z, 0.0), 32.0);
        color = (0.15 + 0.75 * diffuse) * color + vec4(specular, specular, specular, 0.0);
    } else if (u_enableLight >= 0.5) {
        float len2 = dot(v_eyeNormal, v_eyeNormal);
        float diffuse = len2 < 1e-8 ? 1.0 : abs(v_eyeNormal.z / sqrt(len2));
        color = 0.85 * diffuse * color + 0.15 * color;
    }
#endif

    gl_FragColor = vec4(color.rgb, u_alphaValue);
#endif
}
